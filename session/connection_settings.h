// The connection settings of a session and the files they come from: login.txt beside the program
// (the last site and user, the production and demo links) and the deployment file deploy.ini (the
// house's default server, demo server and proxy addresses). The log-on dialog, the link dialog and
// the session controller read and write them through LoginFile.
#pragma once

#include <QString>
#include <cstdint>

#include "shell/error_report.h"
#include "shell/ini_file.h"

namespace qv {

struct ConnectionSettings {
    QString Host;
    int32_t Port = 0;
    int16_t ConnectThruProxy = 0;
    QString ProxyConnectionName;
    QString LoginSite = QStringLiteral("P");  // "P" production, "D" demo
    QString LanguageFileName = QStringLiteral("DefinEng.dat");
};

// The addresses a deployment fixes. Every one defaults to the loopback address, so a fresh build
// reaches a demo server on this machine.
struct DeploymentSettings {
    static constexpr const char* kFileName = "deploy.ini";
    static constexpr const char* kSection = "Deployment";

    QString defaultServer = QStringLiteral("127.0.0.1");
    QString defaultDemoServer = QStringLiteral("127.0.0.1");
    QString productionProxy = QStringLiteral("127.0.0.1");

    // Keys "DefaultServer", "DefaultDemoServer", "ProductionProxy"; a missing file or key keeps the default.
    static DeploymentSettings read(const QString& path);
};

// Whether the bytes of a login.txt are damaged: bigger than a settings file can be (1 MB), a control
// byte other than TAB, CR and LF in them, or a line that is none of blank, "[section]", "; comment"
// or "key=value". A file cut short inside its last line still reads as sound when that line keeps
// one of these forms.
bool loginFileDamaged(const QByteArray& bytes);

class LoginFile {
public:
    static constexpr const char* kFileName = "login.txt";
    static constexpr const char* kDamagedSuffix = ".bad";
    static constexpr int32_t kDefaultPort = 56790;
    static constexpr int32_t kDemoPortAtLogon = 56789;
    static constexpr int32_t kProductionPort = 443;
    static constexpr const char* kDefaultProxyName = "QZ";
    static constexpr const char* kProductionProxyName = "OSMERIA_CLT_WEB";
    static constexpr const char* kLanguageFiles[] = {"DefinEng.dat", "DefinChi.dat", "DefinTB.dat"};

    LoginFile(QString path, DeploymentSettings deployment, ErrorReporter& errors);

    const QString& path() const { return m_path; }
    const DeploymentSettings& deployment() const { return m_deployment; }

    // What the start found of login.txt.
    enum class Found { File, Missing };
    // What the main window shows at start when login.txt is missing.
    static constexpr const char* kMissingMessage = "Login File is Missing, please contract IT support.";

    // Program start: the last site, that site's link and the last user. A missing file gives the
    // defaults and says so to the caller, which tells the user; values that are not numbers or not
    // ports give the defaults.
    [[nodiscard]] Found Act_LoginIniLoad(ConnectionSettings& settings, QString& currentClientCode);

    // OK in the log-on dialog: the demo link as the file has it, with the log-on defaults.
    void readDemoLink(ConnectionSettings& settings) const;
    // OK in the log-on dialog with the production site: the fixed link through the proxy.
    void takeProductionLink(ConnectionSettings& settings) const;

    // A login.txt that is not a settings file any more (see loginFileDamaged) is renamed to
    // login.txt.bad (replacing an older one) and a sound login.txt is written with every setting
    // that could still be read from it, so the last site, links and user are not lost; the error
    // log notes it. Act_LoginIniLoad does this before it reads. True when the file was set aside.
    bool keepDamagedFileAside();

    // The language file of the last log-on ("ClientLogon"/"LanguageFileName"): one of the three
    // language files; anything else, a missing key or a missing file gives English.
    QString lastLanguage() const;
    // Whether a name is one of the three language files (by name, never a path).
    static bool isLanguageFile(const QString& name);

    bool writeLastSite(const QString& site);
    bool writeLastLogon(const QString& trimmedUser);
    bool writeLastLanguage(const QString& languageFileName);
    // The link dialog's OK: always the "ConnectionSettings" section.
    bool writeConnectionSettings(const ConnectionSettings& settings);

private:
    void readLink(const QString& section, const QString& defaultHost, int32_t defaultPort,
                  ConnectionSettings& settings) const;

    QString m_path;
    DeploymentSettings m_deployment;
    ErrorReporter& m_errors;
};

}  // namespace qv
