/*
 * Builds the frameless log-on screen: a gradient background with the demo logo and subtitle, above
 * a centred card holding the user name, password, three language options, a failure line and the
 * Link..., OK and Cancel buttons. The constructor and buildCard create every control with English
 * text and an object name; setWords later replaces those texts by looking the names up in
 * kDialogTexts. Form_Load and selectLanguage fill the controls from the stored settings, and
 * loginSite and Act_CheckLang_frmLogin read them back. Key presses and clicks on the language
 * pictures are caught by an event filter that the constructor installs on its children.
 */
#include "session/login_dialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "shell/pictures.h"
#include "shell/loading_window.h"
#include "shell/units.h"
#include "shell/word_dict.h"

using namespace qv;

namespace {

// This property is set on each language picture label and holds its radio button, so eventFilter
// can turn a click on the picture into a click on the option.
const char* const kLanguageOption = "qv_languageOption";

// The dialog's texts by control name: the key of the word and the dialog's own English.
struct DialogText {
    const char* control;
    const char* key;
    const char* english;
};
// The control names must match the object names set in buildCard and the constructor, or setWords
// finds nothing and the control keeps its English.
constexpr DialogText kDialogTexts[] = {
    {"lblTitle", "L001", "Log on"},      {"lblUserName", "L002", "User Name"},
    {"lblPassword", "L003", "Password"}, {"lblLanguage", "L004", "Language"},
    {"cmdLink", "L005", "Link..."},      {"cmdOK", "L006", "OK"},
    {"cmdCancel", "L007", "Cancel"},     {"lblDemoSubtitle", "L008", "Forex DEMO Platform"},
};

// Shows the picture when loadPicture returns one and the given text otherwise, so a missing image
// file still leaves a readable label.
QLabel* pictureOrText(QWidget* parent, const QString& name, const QString& imagePath, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const QPixmap pixmap = qv::loadPicture(imagePath);
    if (!pixmap.isNull())
        label->setPixmap(pixmap);
    else
        label->setText(text);
    return label;
}

}  // namespace

frmLogin::frmLogin(const QString& imgFolder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The rules are scoped by object name, so the dark gradient fills only the background behind
    // the card, and the red bold style reaches only lblLogonFailure.
    setStyleSheet(QStringLiteral(
        "#frmLogin { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0d2a4a, stop:1 #061526); }"
        "#loginCard { background: #f7f9fc; border-radius: 10px; }"
        "#loginCard QLabel { color: #1d2b3a; }"
        // The password shows a "*" for each character. A line edit takes its mask character when it
        // is created, before it has its name, so the rule is one for every box of the card.
        "#loginCard QLineEdit { padding: 5px 6px; border: 1px solid #9fb0c2; border-radius: 4px; background: "
        "white; lineedit-password-character: 42; }"
        "#loginCard QLineEdit:focus { border: 1px solid #2f74c0; }"
        "#loginCard QPushButton { padding: 6px 16px; border-radius: 4px; border: 1px solid #8aa0b8; "
        "background: #e9eef4; }"
        "#loginCard QPushButton:hover { background: #dde6ef; }"
        "#loginCard QPushButton#cmdOK { background: #2f74c0; color: white; border: 1px solid #245d9c; "
        "font-weight: bold; }"
        "#loginCard QPushButton#cmdOK:disabled { background: #9fb7d3; border: 1px solid #9fb7d3; }"
        "#loginCard QLabel#lblLogonFailure { color: #b3261e; font-weight: bold; }"
        "#picDemoLogo { color: white; }"
        "#lblDemoSubtitle { color: #ffb347; }"));
    fillHost(this, twipsToPixels(kWidthTwips, kHeightTwips));

    auto* picLogo = new QLabel(this);  // the production brand picture: hidden on this platform
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->hide();

    QLabel* picDemoLogo =
        pictureOrText(this, QStringLiteral("picDemoLogo"), imgFolder + QStringLiteral("/logo_demo.png"),
                      QStringLiteral("OSMERIA"));
    picDemoLogo->setAlignment(Qt::AlignCenter);
    // The large bold font is only for the text fallback; a loaded picture keeps its own size.
    if (picDemoLogo->pixmap().isNull()) {
        QFont logoFont = font();
        logoFont.setPointSize(34);
        logoFont.setBold(true);
        logoFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
        picDemoLogo->setFont(logoFont);
    }
    auto* subtitle = new QLabel(QStringLiteral("Forex DEMO Platform"), this);
    subtitle->setObjectName(QStringLiteral("lblDemoSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    QFont subtitleFont = font();
    subtitleFont.setPointSize(15);
    subtitle->setFont(subtitleFont);

    auto* column = new QVBoxLayout(this);
    // The stretch of 2 above and 3 below sets the logo, subtitle and card a little above the
    // middle.
    column->addStretch(2);
    column->addWidget(picDemoLogo);
    column->addWidget(subtitle);
    column->addSpacing(28);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(buildCard(imgFolder));
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(3);

    m_tmrLogin.setObjectName(QStringLiteral("TmrLogin"));
    // The timer is only configured here, as a single shot of kLogonTimeout; nothing in this file
    // starts it.
    m_tmrLogin.setInterval(kLogonTimeout);
    m_tmrLogin.setSingleShot(true);

    // The filter goes only on children that exist now, which is why this runs after buildCard. A
    // widget added later gets no Enter, Escape or picture-click handling.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QRadioButton* frmLogin::addLanguage(QHBoxLayout* row, const QString& name, const QString& picture,
                                    const QString& imgFolder, const QString& imageFile) {
    QWidget* owner = row->parentWidget();
    auto* option = new QRadioButton(owner);
    option->setObjectName(name);
    option->setAccessibleName(picture);
    // The picture label is named after the option without its first three letters, e.g. optEng
    // gives picEng. Its text fallback is the option's own caption.
    QLabel* label = pictureOrText(owner, QStringLiteral("pic") + name.mid(3),
                                  imgFolder + QLatin1Char('/') + imageFile, picture);
    // The option is stored as a QObject pointer so eventFilter can read it back with
    // value<QObject*>() and cast it.
    label->setProperty(kLanguageOption, QVariant::fromValue(static_cast<QObject*>(option)));
    label->setCursor(Qt::PointingHandCursor);
    connect(option, &QRadioButton::clicked, this, &frmLogin::languageChosen);
    row->addWidget(option);
    row->addSpacing(2);
    row->addWidget(label);
    row->addSpacing(18);
    return option;
}

QWidget* frmLogin::buildCard(const QString& imgFolder) {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    QFont cardFont = font();
    cardFont.setPointSize(11);
    card->setFont(cardFont);
    card->setMinimumWidth(470);

    auto* title = new QLabel(QStringLiteral("Log on"), card);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = cardFont;
    titleFont.setPointSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);

    // The site choice is fixed on this platform: the labels and options exist but stay hidden.
    auto* lblProduction = new QLabel(QStringLiteral("Production"), card);
    lblProduction->setObjectName(QStringLiteral("lblProduction"));
    auto* lblDemo = new QLabel(QStringLiteral("Demo"), card);
    lblDemo->setObjectName(QStringLiteral("lblDemo"));
    m_opProduct = new QRadioButton(card);
    m_opProduct->setObjectName(QStringLiteral("opProduct"));
    m_opDemo = new QRadioButton(card);
    m_opDemo->setObjectName(QStringLiteral("opDemo"));
    // These controls stay hidden but are still created, since Form_Load checks one of them and
    // loginSite reads opProduct back.
    for (QWidget* hidden : {static_cast<QWidget*>(lblProduction), static_cast<QWidget*>(lblDemo),
                            static_cast<QWidget*>(m_opProduct), static_cast<QWidget*>(m_opDemo)})
        hidden->hide();

    m_txtUserName = new QLineEdit(card);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    m_txtUserName->setMaxLength(15);
    m_txtPassword = new QLineEdit(card);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setMaxLength(10);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    // Asks input methods not to predict, show or keep what is typed in the password box.
    m_txtPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    auto* lblUserName = new QLabel(QStringLiteral("User Name"), card);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setBuddy(m_txtUserName);
    auto* lblPassword = new QLabel(QStringLiteral("Password"), card);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setBuddy(m_txtPassword);
    auto* lblLanguage = new QLabel(QStringLiteral("Language"), card);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    grid->addWidget(lblUserName, 0, 0);
    grid->addWidget(m_txtUserName, 0, 1, 1, 3);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(m_txtPassword, 1, 1, 1, 3);
    grid->addWidget(lblLanguage, 2, 0);

    auto* languages = new QWidget(card);
    auto* languageRow = new QHBoxLayout(languages);
    languageRow->setContentsMargins(0, 0, 0, 0);
    languageRow->setSpacing(0);
    m_optEng = addLanguage(languageRow, QStringLiteral("optEng"), QStringLiteral("English"), imgFolder,
                           QStringLiteral("lang_eng.png"));
    m_optChi = addLanguage(languageRow, QStringLiteral("optChi"), QStringLiteral("\u7b80\u4f53\u4e2d\u6587"),
                           imgFolder, QStringLiteral("lang_chi.png"));
    m_optTB = addLanguage(languageRow, QStringLiteral("optTB"), QStringLiteral("\u7e41\u9ad4\u4e2d\u6587"),
                          imgFolder, QStringLiteral("lang_tb.png"));
    languageRow->addStretch(1);
    // English stays the choice until selectLanguage picks another from the stored settings.
    m_optEng->setChecked(true);
    grid->addWidget(languages, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    m_lblLogonFailure = new QLabel(card);
    m_lblLogonFailure->setObjectName(QStringLiteral("lblLogonFailure"));
    m_lblLogonFailure->setWordWrap(true);
    m_lblLogonFailure->hide();

    m_cmdLink = new QPushButton(QStringLiteral("Link..."), card);
    m_cmdLink->setObjectName(QStringLiteral("cmdLink"));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), card);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), card);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* button : {m_cmdLink, m_cmdOK, m_cmdCancel})
        button->setMinimumWidth(96);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdLink);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(28, 22, 28, 22);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addWidget(m_lblLogonFailure);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    setTabOrder(m_txtUserName, m_txtPassword);
    setTabOrder(m_txtPassword, m_optEng);
    // The buttons in their row's order: Link..., OK, Cancel (Enter anywhere is OK all the same).
    setTabOrder(m_optEng, m_cmdLink);
    setTabOrder(m_cmdLink, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(m_cmdLink, &QPushButton::clicked, this, &frmLogin::cmdLink_Click);
    return card;
}

void frmLogin::Form_Load(const QString& currentClientCode, const QString& loginSite) {
    m_txtUserName->setText(currentClientCode);
    // Only "P" selects production; any other site, blank included, selects demo.
    if (loginSite == QLatin1String("P"))
        m_opProduct->setChecked(true);
    else
        m_opDemo->setChecked(true);
}

void frmLogin::showDialog() {
    show();
    raise();
    activateWindow();
    // With a remembered user name the cursor starts in the password box; otherwise it starts in
    // the user name box.
    QLineEdit* first = m_txtUserName->text().isEmpty() ? m_txtUserName : m_txtPassword;
    first->setFocus(Qt::OtherFocusReason);
}

void frmLogin::hideDialog() {
    // Clears the failure text so it does not show again the next time the dialog opens.
    m_lblLogonFailure->clear();
    m_lblLogonFailure->hide();
    hide();
}

void frmLogin::showLogonFailure(const QString& text) {
    m_lblLogonFailure->setText(text);
    // The accessible name follows the text, so screen readers announce the current failure.
    m_lblLogonFailure->setAccessibleName(text);
    m_lblLogonFailure->show();
}

QString frmLogin::loginSite() const {
    // Reads the hidden site options; with neither one checked, the answer is "D".
    return m_opProduct->isChecked() ? QStringLiteral("P") : QStringLiteral("D");
}

QString frmLogin::Act_CheckLang_frmLogin() const {
    // Falls through to DefinTB.dat whenever neither of the first two options is checked.
    if (m_optEng->isChecked())
        return QStringLiteral("DefinEng.dat");
    if (m_optChi->isChecked())
        return QStringLiteral("DefinChi.dat");
    return QStringLiteral("DefinTB.dat");
}

void frmLogin::setWords(const qv::WordDict& words) {
    for (const DialogText& entry : kDialogTexts) {
        const QString text = words.wordOr(QLatin1String(entry.key), QLatin1String(entry.english));
        // The search goes by object name through all descendants, so lblDemoSubtitle outside the
        // card is found too. A control that is neither a label nor a button is left alone.
        QWidget* control = findChild<QWidget*>(QLatin1String(entry.control));
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(text);
    }
}

void frmLogin::selectLanguage(const QString& languageFileName) {
    // Any name other than the two listed, including an empty or unknown one, selects English.
    if (languageFileName == QLatin1String("DefinChi.dat"))
        m_optChi->setChecked(true);
    else if (languageFileName == QLatin1String("DefinTB.dat"))
        m_optTB->setChecked(true);
    else
        m_optEng->setChecked(true);
}

bool frmLogin::previewKey(int key) {
    // Enter is swallowed even while OK is disabled, so it never reaches the focused control;
    // Escape always cancels.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_cmdOK->isEnabled())
            emit cmdOK_Click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        emit cmdCancel_Click();
        return true;
    }
    return false;
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    // A key handled by previewKey stops here, before the child that has focus can act on it.
    if (event->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only picture labels carry the property; for any other widget the cast yields null and
        // the event goes on.
        if (auto* option =
                qobject_cast<QRadioButton*>(watched->property(kLanguageOption).value<QObject*>())) {
            // click() checks the option and emits clicked, so languageChosen runs just as for a
            // click on the button itself.
            option->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handles Enter and Escape when they reach the dialog itself rather than a filtered child.
void frmLogin::keyPressEvent(QKeyEvent* event) {
    if (!previewKey(event->key()))
        QWidget::keyPressEvent(event);
}
