#!/usr/bin/python3
"""Draws the terminal's pictures into assets/IMG.

  osmeria.ico         program and window icon (16, 32 and 48 px)
  ../icons/hicolor/NxN/apps/quorvane.png
                      the same emblem as the desktop's menu icon, N = 16, 32, 48, 64, 128, 256
  tick.gif            13 x 13 tick that marks a chosen row of the open position grid
  status1..4.png      status bar connection picture: connected and idle, disconnected,
                      and two frames of data arriving (shown at random while reading)
  button1..6.png      grid pictures: 1 close by deal, 2 close by order, 3 contract suspended,
                      4 contract active, 5 price up, 6 price down
  logo_demo.png       the demo site's logo at the top of the log-on dialog (white on the dialog's
                      dark blue)
  lang_eng.png, lang_chi.png, lang_tb.png
                      each language's name in its own script, beside its option in the log-on
                      dialog (dark text on the dialog's light card)
  NAME@2x.png, tick@2x.gif
                      every picture above (but the icons) drawn again at twice the size, for
                      screens with a device pixel ratio above 1; the terminal picks them itself

Every shape is drawn on a 16-unit grid at eight times the target size and scaled down, which
gives clean antialiased edges; text is drawn with the DejaVu and WenQuanYi Micro Hei fonts that
scripts/install-deps installs. Needs Pillow (Debian: python3-pil, hence the system python).
Run it after changing a drawing; the picture files are its output and are committed with it.
"""

import pathlib
import struct

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 8
ICON_SIZES = (16, 32, 48, 64, 128, 256)  # the desktop's usual menu and launcher sizes

GREEN = (0, 150, 40, 255)
DARK_GREEN = (0, 110, 30, 255)
YELLOW = (255, 225, 0, 255)
RED = (220, 30, 30, 255)
DARK_RED = (160, 10, 10, 255)
ORANGE = (255, 128, 0, 255)
NAVY = (24, 60, 112, 255)
BLUE = (30, 90, 190, 255)
GREY = (85, 85, 85, 255)
WHITE = (255, 255, 255, 255)
INK = (29, 43, 58, 255)  # the log-on card's text colour

FONT_FOLDER = pathlib.Path("/usr/share/fonts/truetype")
LATIN_BOLD = FONT_FOLDER / "dejavu" / "DejaVuSans-Bold.ttf"
LATIN = FONT_FOLDER / "dejavu" / "DejaVuSans.ttf"
CJK = FONT_FOLDER / "wqy" / "wqy-microhei.ttc"


class Canvas:
    """A drawing surface addressed in units of a 16-unit square, whatever the output size."""

    def __init__(self, size, units=16.0):
        self.size = size
        self.scale = size * SUPERSAMPLE / units
        self.image = Image.new("RGBA", (size * SUPERSAMPLE,) * 2, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def _pt(self, x, y):
        return (x * self.scale, y * self.scale)

    def _box(self, x0, y0, x1, y1):
        return [*self._pt(x0, y0), *self._pt(x1, y1)]

    def disc(self, cx, cy, r, fill, outline=None, width=0.0):
        self.draw.ellipse(self._box(cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline,
                          width=round(width * self.scale))

    def rounded(self, x0, y0, x1, y1, radius, fill, outline=None, width=0.0):
        self.draw.rounded_rectangle(self._box(x0, y0, x1, y1), radius=radius * self.scale, fill=fill,
                                    outline=outline, width=round(width * self.scale))

    def rect(self, x0, y0, x1, y1, fill):
        self.draw.rectangle(self._box(x0, y0, x1, y1), fill=fill)

    def polygon(self, points, fill):
        self.draw.polygon([self._pt(x, y) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        pts = [self._pt(x, y) for x, y in points]
        w = width * self.scale
        self.draw.line(pts, fill=fill, width=round(w), joint="curve")
        for x, y in pts:  # round caps
            self.draw.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=fill)

    def result(self):
        # Scaling in premultiplied form keeps transparent pixels from bleeding dark fringes.
        small = self.image.convert("RGBa").resize((self.size,) * 2, Image.LANCZOS)
        return small.convert("RGBA")


def emblem(size):
    # A ring crossed by a rising rate line; at 16 px the line is straight so that it stays crisp.
    c = Canvas(size)
    c.rounded(0.5, 0.5, 15.5, 15.5, 3.5, NAVY)
    c.disc(8, 8, 5.5, WHITE)
    c.disc(8, 8, 3.6, NAVY)
    if size <= 16:
        c.line([(3.4, 12.6), (11.0, 5.0)], ORANGE, 2.0)
        c.polygon([(13.4, 2.6), (13.0, 7.8), (8.2, 3.0)], ORANGE)
    else:
        c.line([(3.2, 12.4), (6.6, 9.0), (8.6, 10.4), (12.4, 5.2)], ORANGE, 1.7)
        c.polygon([(13.6, 3.6), (13.3, 7.4), (10.0, 5.0)], ORANGE)
    return c.result()


def tick(scale=1):
    c = Canvas(13 * scale, units=13.0)
    c.line([(2.2, 6.8), (5.2, 9.8), (10.9, 3.0)], GREEN, 2.3)
    return c.result()


def arrow_up(c, cx, top, bottom, half_width, colour):
    head = top + half_width * 1.15
    c.polygon([(cx, top), (cx + half_width, head), (cx - half_width, head)], colour)
    c.rect(cx - half_width * 0.42, head - 0.1, cx + half_width * 0.42, bottom, colour)


def arrow_down(c, cx, top, bottom, half_width, colour):
    head = bottom - half_width * 1.15
    c.polygon([(cx, bottom), (cx + half_width, head), (cx - half_width, head)], colour)
    c.rect(cx - half_width * 0.42, top, cx + half_width * 0.42, head + 0.1, colour)


def status(up_colour, down_colour, scale=1):
    c = Canvas(16 * scale)
    c.disc(8, 8, 7.4, GREEN, outline=DARK_GREEN, width=0.8)
    arrow_up(c, 5.6, 3.4, 12.0, 2.3, up_colour)
    arrow_down(c, 10.4, 4.0, 12.6, 2.3, down_colour)
    return c.result()


def status_disconnected(scale=1):
    c = Canvas(16 * scale)
    c.disc(8, 8, 7.4, RED, outline=DARK_RED, width=0.8)
    c.line([(5.2, 5.2), (10.8, 10.8)], WHITE, 2.0)
    c.line([(10.8, 5.2), (5.2, 10.8)], WHITE, 2.0)
    return c.result()


def close_by_deal(scale=1):
    # Two opposed arrows: an exchange done at the market.
    c = Canvas(16 * scale)
    c.rounded(0.6, 0.6, 15.4, 15.4, 3.0, ORANGE)
    c.line([(3.6, 5.6), (10.6, 5.6)], WHITE, 1.6)
    c.polygon([(13.2, 5.6), (10.0, 2.9), (10.0, 8.3)], WHITE)
    c.line([(5.4, 10.6), (12.4, 10.6)], WHITE, 1.6)
    c.polygon([(2.8, 10.6), (6.0, 7.9), (6.0, 13.3)], WHITE)
    return c.result()


def close_by_order(scale=1):
    # An order ticket: a sheet with a folded corner and written lines.
    c = Canvas(16 * scale)
    c.polygon([(2.6, 0.8), (10.2, 0.8), (13.6, 4.2), (13.6, 15.2), (2.6, 15.2)], BLUE)
    c.polygon([(3.8, 2.0), (9.6, 2.0), (9.6, 4.8), (12.4, 4.8), (12.4, 14.0), (3.8, 14.0)], WHITE)
    c.polygon([(10.6, 2.0), (12.4, 3.8), (10.6, 3.8)], WHITE)
    for y in (6.6, 9.0, 11.4):
        c.line([(5.4, y), (10.8, y)], BLUE, 1.1)
    return c.result()


def suspended(scale=1):
    c = Canvas(16 * scale)
    c.disc(8, 8, 7.2, GREY, outline=WHITE, width=0.7)
    c.rect(5.2, 4.6, 7.0, 11.4, WHITE)
    c.rect(9.0, 4.6, 10.8, 11.4, WHITE)
    return c.result()


def active(scale=1):
    c = Canvas(16 * scale)
    c.disc(8, 8, 7.2, GREEN, outline=WHITE, width=0.7)
    c.polygon([(6.0, 4.3), (11.9, 8.0), (6.0, 11.7)], WHITE)
    return c.result()


def price_up(scale=1):
    c = Canvas(16 * scale)
    arrow_up(c, 8, 1.6, 14.4, 6.0, (0, 128, 0, 255))
    return c.result()


def price_down(scale=1):
    c = Canvas(16 * scale)
    arrow_down(c, 8, 1.6, 14.4, 6.0, (255, 0, 0, 255))
    return c.result()


def font(path, size):
    if not path.exists():
        raise SystemExit(f"{path} is missing: run scripts/install-deps")
    return ImageFont.truetype(str(path), size)


def text_picture(text, font_path, height, colour, scale=1):
    """One line of text, cropped to its ink plus a pixel, drawn large and scaled down to height.
    At scale 2 the picture is exactly twice the size of the one at scale 1 (height is the height at
    the given scale)."""
    big = font(font_path, height * SUPERSAMPLE)
    left, top, right, bottom = big.getbbox(text)
    pad = SUPERSAMPLE
    image = Image.new("RGBA", (right - left + 2 * pad, bottom - top + 2 * pad), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((pad - left, pad - top), text, font=big, fill=colour)
    if scale == 1:
        width = max(1, round(image.width * height / image.height))
    else:
        width = text_picture(text, font_path, height // scale, colour).width * scale
    return image.convert("RGBa").resize((width, height), Image.LANCZOS).convert("RGBA")


def language_name(text, font_path, scale=1):
    # The names sit beside 16 px option buttons: 16 px high, about the card labels' height.
    return text_picture(text, font_path, 16 * scale, INK, scale)


def demo_logo(scale=1):
    # The emblem of the program icon beside the house's name, with the site marked DEMO beneath.
    height = 84 * scale
    mark = emblem(height)
    name = text_picture("OSMERIA", LATIN_BOLD, 46 * scale, WHITE, scale)
    tag = text_picture("DEMO", LATIN_BOLD, 16 * scale, ORANGE, scale)
    gap = 16 * scale
    width = height + gap + name.width
    logo = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    logo.alpha_composite(mark, (0, 0))
    text_left = height + gap
    logo.alpha_composite(name, (text_left, 6 * scale))
    logo.alpha_composite(tag, (text_left + 2 * scale, height - tag.height - 6 * scale))
    rule_top = height - tag.height // 2 - 7 * scale
    ImageDraw.Draw(logo).rectangle(
        [text_left + tag.width + 10 * scale, rule_top, width - 2 * scale, rule_top + 2 * scale], fill=ORANGE)
    return logo


def write_ico(path, images):
    """ICO with one 32-bit DIB entry per size; every ICO reader accepts this form."""
    header = struct.pack("<HHH", 0, 1, len(images))
    entries, blobs = b"", b""
    offset = len(header) + 16 * len(images)
    for img in images:
        w, h = img.size
        pixels = img.tobytes("raw", "BGRA")
        rows = [pixels[y * w * 4:(y + 1) * w * 4] for y in range(h)]
        xor = b"".join(reversed(rows))
        mask_stride = ((w + 31) // 32) * 4
        alpha = img.getchannel("A").tobytes()
        mask = b""
        for y in reversed(range(h)):
            row = bytearray(mask_stride)
            for x in range(w):
                if alpha[y * w + x] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(row)
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + xor + mask
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    path.write_bytes(header + entries + blobs)


def write_gif(path, img):
    """A GIF has on/off transparency only, so soft edges are blended onto the white grid cell."""
    white = Image.new("RGBA", img.size, WHITE)
    flat = Image.alpha_composite(white, img).convert("RGB")
    pal = flat.convert("P", palette=Image.ADAPTIVE, colors=255)
    alpha = img.getchannel("A")
    transparent = 255
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if alpha.getpixel((x, y)) < 48:
                pal.putpixel((x, y), transparent)
    palette = pal.getpalette()[: 255 * 3] + [255, 255, 255]
    pal.putpalette(palette)
    pal.save(path, transparency=transparent)


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "IMG"
    out.mkdir(parents=True, exist_ok=True)
    write_ico(out / "osmeria.ico", [emblem(s) for s in (16, 32, 48)])
    icons = out.parent / "icons" / "hicolor"
    for size in ICON_SIZES:
        folder = icons / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        emblem(size).save(folder / "quorvane.png", optimize=True)
    write_gif(out / "tick.gif", tick())
    write_gif(out / "tick@2x.gif", tick(2))
    pictures = {}
    for scale, suffix in ((1, ""), (2, "@2x")):
        pictures.update({
            f"status1{suffix}.png": status(WHITE, WHITE, scale),
            f"status2{suffix}.png": status_disconnected(scale),
            f"status3{suffix}.png": status(WHITE, YELLOW, scale),
            f"status4{suffix}.png": status(YELLOW, WHITE, scale),
            f"button1{suffix}.png": close_by_deal(scale),
            f"button2{suffix}.png": close_by_order(scale),
            f"button3{suffix}.png": suspended(scale),
            f"button4{suffix}.png": active(scale),
            f"button5{suffix}.png": price_up(scale),
            f"button6{suffix}.png": price_down(scale),
            f"logo_demo{suffix}.png": demo_logo(scale),
            f"lang_eng{suffix}.png": language_name("English", LATIN, scale),
            f"lang_chi{suffix}.png": language_name("\u7b80\u4f53\u4e2d\u6587", CJK, scale),
            f"lang_tb{suffix}.png": language_name("\u7e41\u9ad4\u4e2d\u6587", CJK, scale),
        })
    for name, img in pictures.items():
        img.save(out / name, optimize=True)
    print(f"{icons}: quorvane.png at {', '.join(str(s) for s in ICON_SIZES)} px")
    print(f"{out}: osmeria.ico, tick.gif, {', '.join(pictures)}")


if __name__ == "__main__":
    main()
