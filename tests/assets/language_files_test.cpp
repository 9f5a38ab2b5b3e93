// Checks the deployed assets as the terminal will read them: each language file decodes cleanly in
// its code page, holds well-formed KEY<TAB>text lines for every key the windows look up, and the
// three languages agree on their keys; every picture the windows load exists at its size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <utility>

#include "shell/pictures.h"

namespace {

// Every key a caption, header, code word or message of the terminal looks up.
constexpr const char* kRequiredKeys[] = {
    "A040", "A041", "A043", "A044", "A045", "A047", "A048", "A049", "A050", "A051", "A052", "A053", "A054",
    "A055", "A115", "A116", "A117", "A118", "A171", "A193", "C062", "C063", "C064", "C065", "C066", "C067",
    "C068", "C069", "C070", "C071", "C072", "C073", "C074", "C075", "C076", "C077", "C079", "C080", "C081",
    "C082", "C083", "C084", "C085", "C086", "C087", "C088", "C089", "C090", "C091", "C092", "C093", "C094",
    "C095", "C096", "C097", "C098", "C099", "C100", "C101", "C102", "C185", "C196", "C197", "C198", "C199",
    "C200", "C201", "C202", "C203", "C204", "C205", "C206", "C207", "C208", "C209", "E034", "E035", "E036",
    "E037", "E038", "E194", "E195", "G102", "G103", "G104", "G105", "G106", "G107", "G108", "G109", "G110",
    "G112", "G113", "G172", "G180", "G186", "G187", "G188", "G190", "H185", "H186", "H187", "H188", "I059",
    "I060", "I061", "M119", "M120", "M121", "M122", "M123", "M124", "M125", "M126", "M127", "M128", "M129",
    "M130", "M131", "M132", "M133", "M134", "M135", "M136", "M137", "M138", "M139", "M140", "M141", "M142",
    "M143", "M144", "M145", "M146", "M147", "M169", "M170", "M176", "M177", "M178", "M179", "M180", "M181",
    "M182", "M183", "P031", "P032", "P033", "P173", "P174", "P175", "P177", "P182", "P183", "P184", "R013",
    "R014", "R015", "R016", "R019", "R020", "R021", "R022", "R023", "R024", "R025", "R026", "R027", "R028",
    "R191", "R192", "S148", "S149", "S150", "S151", "S152", "S153", "S154", "S155", "S156", "S157", "S158",
    "S159", "S160", "S161", "S162", "S163", "S164", "S165", "S166", "S167", "S168", "T001", "T002", "T003",
    "T004", "T005", "T006", "T007", "T008", "T009", "T010", "T011", "T012", "B001", "B002", "B003", "B004",
    "B005", "B006", "N001", "N002", "N003", "N004", "B007", "B008", "D001", "D002", "D003", "D004", "D005",
    "D006", "L001", "L002", "L003", "L004", "L005", "L006", "L007", "L008", "L009", "L010", "L011", "L012",
    "L013", "L014", "L015", "L016", "L017", "L018", "L019", "L020", "L021", "L022", "Q001", "Q002", "Q003",
    "Q004", "Q005", "Q006", "Q007", "Q008", "Q009",
};

// The open position grid finds its rate, P&L and reference columns by header word, so its eleven
// header words must all differ.
constexpr const char* kOpenPositionHeaderKeys[] = {"E034", "E035", "E036", "T002", "T003", "T004",
                                                   "T005", "E037", "E038", "T010", "T011"};

// English words the program once wrote into itself, which users and their scripts know by heart:
// the English file keeps them to the letter.
constexpr std::pair<const char*, const char*> kFixedEnglishWords[] = {
    {"B001", "Not connected"}, {"B002", "Connecting to"},
    {"B003", "Logged on as"},  {"B004", "Connection lost, reconnecting"},
    {"B005", "Connected"},     {"B006", "Disconnected"},
    {"N001", "Back"},          {"N002", "Forward"},
    {"N003", "Stop"},          {"N004", "Refresh"},
    {"B007", "Rate"},          {"B008", "OK"},
    {"Q001", "Rate Monitor List"},
    {"Q002", "Hide"},          {"Q003", "Hidden"},
    {"Q004", "Page"},          {"Q005", "Lots"},
    {"Q006", "Sell"},          {"Q007", "Buy"},
    {"Q008", "High"},          {"Q009", "Low"},
    {"D001", "(Ask)"},         {"D002", "(Bid)"},
    {"D003", "Please Enter Lots <="},
    {"D004", "Confirm Add Order"},
    {"D005", "OK"},            {"D006", "Cancal"},
    {"L001", "Log on"},        {"L002", "User Name"},
    {"L003", "Password"},      {"L004", "Language"},
    {"L005", "Link..."},       {"L006", "OK"},
    {"L007", "Cancel"},        {"L008", "Forex DEMO Platform"},
    {"L009", "Link Configuration"},
    {"L010", "IP Configuration"},
    {"L011", "Host:"},         {"L012", "Port:"},
    {"L013", "Proxy:"},        {"L014", "Connect thru Proxy:"},
    {"L015", "Port number is invalid!"},
    {"L016", "Logon Failed"},
    {"L017", "Server cannot be connected right now, please try again later."},
    {"L018", "Relogin Fail"},
    {"L019", "The Network is unstable, please check the connection."},
    {"L020", "Network has problem, please hit Disconnect in menu bar and Login again."},
    {"L021", "Note: You are now connecting to the Osmeria DEMO site !"},
    {"L022", "Logon Failed: the server did not accept this user name and password. Please type the password again."},
};

// Each entry pairs a language file with the code page it is decoded in; tests below reach the
// entries by index, so the English file must stay first and the two Chinese files second and
// third.
struct Language {
    const char* file;
    const char* codePage;
    const char* closeWord;  // A045 in that language, which tells the script and code page apart
};

// gtest finds PrintTo by argument-dependent lookup and uses it to name a parameter in failure
// output; printing only the file name keeps messages short, where gtest would otherwise dump the
// struct's raw bytes.
void PrintTo(const Language& language, std::ostream* os) {
    *os << language.file;
}

const Language kLanguages[] = {
    {"DefinEng.dat", "windows-1252", "Close"},
    {"DefinChi.dat", "GBK", "关闭"},
    {"DefinTB.dat", "Big5", "關閉"},
};

// Reads from the source tree's assets folder, not a deployed copy; a missing or unreadable file
// comes back as an empty array, which parseLanguageFile reports as a failure instead of aborting
// the test.
QByteArray readAsset(const QString& relativePath) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/assets/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Parses a language file the strict way the generator writes it; every flaw becomes a failure.
QHash<QString, QString> parseLanguageFile(const Language& language) {
    QHash<QString, QString> words;
    const QByteArray bytes = readAsset(QStringLiteral("lang/") + QLatin1String(language.file));
    EXPECT_FALSE(bytes.isEmpty()) << "missing or empty";
    // With a final CR LF, the split below leaves one empty last element, which the blank-line skip
    // then drops.
    EXPECT_TRUE(bytes.endsWith("\r\n")) << "the last line must end in CR LF";

    // If this Qt build has no codec under that name, the decoder is invalid; the expectation below
    // names the code page, and decoding then yields nothing useful.
    QStringDecoder decoder(language.codePage);
    EXPECT_TRUE(decoder.isValid()) << "no decoder for " << language.codePage;
    // The whole file is decoded in one call, so hasError afterwards covers every byte sequence
    // that is not valid in the code page.
    const QString text = decoder(bytes);
    EXPECT_FALSE(decoder.hasError()) << "bytes that are not " << language.codePage;

    static const QRegularExpression keyForm(QStringLiteral("^[A-Z][0-9]{3}$"));
    // Splitting only on CR LF leaves any lone CR or LF inside a line, where the check below
    // catches it.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Whitespace-only lines are skipped, including the empty element after the last CR LF.
        if (line.trimmed().isEmpty())
            continue;
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(i + 1).arg(line).toStdString());
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            << "a line break that is not CR LF";
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line with no tab, or with a second one such as "A045\tClose\tX" giving three fields,
        // fails and is left out of the hash.
        if (fields.size() != 2) {
            ADD_FAILURE() << "expected exactly KEY<TAB>text";
            continue;
        }
        const QString key = fields[0];
        // Only the text is trimmed; a key with a stray space, such as "A045 ", then fails the key
        // form.
        const QString word = fields[1].trimmed();
        // One capital letter and three digits: "C062" passes, "c062" and "C62" fail; a malformed
        // key is still inserted so later checks go on.
        EXPECT_TRUE(keyForm.match(key).hasMatch()) << "malformed key";
        EXPECT_FALSE(word.isEmpty()) << "empty text";
        // Checked before insertion; on a duplicate the later line's text replaces the earlier one.
        EXPECT_FALSE(words.contains(key)) << "duplicate key";
        words.insert(key, word);
    }
    // The hash is returned even after failed expectations, so callers keep checking and report
    // more faults in one run.
    return words;
}

class LanguageFileTest : public ::testing::TestWithParam<Language> {};

TEST_P(LanguageFileTest, HoldsAWordForEveryKeyTheWindowsUse) {
    const QHash<QString, QString> words = parseLanguageFile(GetParam());
    for (const char* key : kRequiredKeys)
        EXPECT_TRUE(words.contains(QLatin1String(key))) << "no word for " << key;
    // A file decoded in the wrong code page yields other characters, so this comparison with the
    // source literal fails.
    EXPECT_EQ(words.value(QStringLiteral("A045")), QString::fromUtf8(GetParam().closeWord));

    // A missing header key reads as an empty string, so two missing keys also show up here as a
    // repeat.
    QSet<QString> headers;
    for (const char* key : kOpenPositionHeaderKeys) {
        const QString word = words.value(QLatin1String(key));
        EXPECT_FALSE(headers.contains(word))
            << "open position header " << key << " repeats " << word.toStdString();
        headers.insert(word);
    }
}

// Test names take the file name up to its first dot, so "DefinEng.dat" becomes the suffix
// "DefinEng".
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFileTest, ::testing::ValuesIn(kLanguages), [](const auto& info) {
    return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
});

TEST(LanguageFiles, EnglishKeepsTheFixedTextsToTheLetter) {
    const QHash<QString, QString> english = parseLanguageFile(kLanguages[0]);
    // Compared as UTF-8 std::string against the literal; a missing key gives an empty string and
    // fails.
    for (const auto& [key, text] : kFixedEnglishWords)
        EXPECT_EQ(english.value(QLatin1String(key)).toStdString(), text) << key;
}

// A word copied over from the English file would leave English in a Chinese terminal.
TEST(LanguageFiles, EveryChineseWordHoldsAChineseCharacter) {
    // The CJK Unified Ideographs block; a word of Latin letters or punctuation alone has no match
    // and fails.
    static const QRegularExpression ideograph(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    // Only the two Chinese files, indexes 1 and 2; the English file is left out.
    for (const Language& language : {kLanguages[1], kLanguages[2]}) {
        const QHash<QString, QString> words = parseLanguageFile(language);
        for (auto word = words.cbegin(); word != words.cend(); ++word)
            EXPECT_TRUE(word.value().contains(ideograph))
                << language.file << ": " << word.key().toStdString() << " is " << word.value().toStdString();
    }
}

TEST(LanguageFiles, AllThreeHoldTheSameKeys) {
    // English is the reference set; it is also compared with itself in the loop, where both
    // differences are empty.
    const QList<QString> english = parseLanguageFile(kLanguages[0]).keys();
    const QSet<QString> englishKeys(english.begin(), english.end());
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.file);
        const QList<QString> keys = parseLanguageFile(language).keys();
        const QSet<QString> keySet(keys.begin(), keys.end());
        // The set difference runs both ways, so each key a file lacks and each key it has in
        // excess is reported by name.
        for (const QString& key : englishKeys - keySet)
            ADD_FAILURE() << "lacks " << key.toStdString();
        for (const QString& key : keySet - englishKeys)
            ADD_FAILURE() << "extra " << key.toStdString();
    }
}

TEST(Pictures, EveryPictureLoadsAtItsSize) {
    struct Picture {
        const char* file;
        int size;
    };
    const Picture pictures[] = {
        {"tick.gif", 13},    {"status1.png", 16}, {"status2.png", 16}, {"status3.png", 16},
        {"status4.png", 16}, {"button1.png", 16}, {"button2.png", 16}, {"button3.png", 16},
        {"button4.png", 16}, {"button5.png", 16}, {"button6.png", 16},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const QImage image(QStringLiteral(QV_SOURCE_DIR "/assets/IMG/") + QLatin1String(picture.file));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(picture.size, picture.size));
        // hasAlphaChannel reports whether the image format carries alpha, not whether any pixel is
        // actually transparent.
        EXPECT_TRUE(image.hasAlphaChannel()) << "pictures sit on coloured cells and need transparency";
    }
}

// Every picture the windows show has its twin for screens with a device pixel ratio above 1: twice
// its size, and loaded with ratio 2 where the screen asks for it.
TEST(Pictures, EveryPictureHasASharpTwinAtTwiceItsSize) {
    const QDir folder(QStringLiteral(QV_SOURCE_DIR "/assets/IMG"));
    int pictures = 0;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.png"), QStringLiteral("*.gif")})) {
        // Twins are skipped here so each picture is counted once, as its plain file.
        if (file.completeBaseName().endsWith(QLatin1String("@2x")))
            continue;
        SCOPED_TRACE(file.fileName().toStdString());
        ++pictures;
        const QString twinPath = file.path() + u'/' + file.completeBaseName() + QStringLiteral("@2x.") + file.suffix();
        const QImage plain(file.filePath());
        const QImage twin(twinPath);
        ASSERT_FALSE(twin.isNull()) << "no " << twinPath.toStdString();
        // Twice in each side: a 16 by 16 picture needs a 32 by 32 twin.
        EXPECT_EQ(twin.size(), plain.size() * 2);
        // At ratio 2 qv::loadPicture is expected to yield the twin at device pixel ratio 2, so its
        // device-independent size matches the plain picture; at ratio 1, the plain size itself.
        const QPixmap sharp = qv::loadPicture(file.filePath(), 2.0);
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), plain.size());
        EXPECT_EQ(qv::loadPicture(file.filePath(), 1.0).size(), plain.size());
    }
    // Guards against a wrong path or empty folder, where the loop would run zero times and the
    // test would pass vacuously.
    EXPECT_GE(pictures, 15);
}

TEST(Pictures, ProgramIconCarriesEachSize) {
    const QIcon icon(QStringLiteral(QV_SOURCE_DIR "/assets/IMG/osmeria.ico"));
    const QList<QSize> sizes = icon.availableSizes();
    // Each size must be listed among the icon's sizes and also render to a non-null image.
    for (int side : {16, 32, 48}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " px missing";
        EXPECT_FALSE(icon.pixmap(side).toImage().isNull());
    }
}

}  // namespace
