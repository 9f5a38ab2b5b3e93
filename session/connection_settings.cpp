/*
 * Reads and writes the session's connection settings in login.txt and the deployment defaults in
 * deploy.ini. Each call opens its own clsIniFile on the path and selects a section before it reads
 * or writes keys. At start, Act_LoginIniLoad first lets keepDamagedFileAside check the raw bytes;
 * if the file is no longer a settings file, that call moves it aside and rebuilds a sound one from
 * what can still be read. Only then are the last site, that site's link and the last user read.
 * Unreadable numbers, blank texts and missing keys fall back to defaults through the helpers
 * below.
 */
#include "session/connection_settings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace qv {

namespace {

const QString kConnectSite = QStringLiteral("ConnectSite");
const QString kConnectionSettings = QStringLiteral("ConnectionSettings");
const QString kDemoConnectionSettings = QStringLiteral("DemoConnectionSettings");
const QString kClientLogon = QStringLiteral("ClientLogon");
constexpr qsizetype kMaxLoginFileBytes = 1024 * 1024;

// A port as the file writes it; anything that is not a whole number from 1 to 65535 is refused.
int32_t portOr(const QString& text, int32_t fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // "8080" gives 8080, while "0", "-1", "70000" and "abc" give the fallback.
    return ok && value > 0 && value <= 65535 ? value : fallback;
}

int16_t flagOr(const QString& text, int16_t fallback) {
    bool ok = false;
    const short value = text.trimmed().toShort(&ok);
    // Any number that fits a short is kept, so "2" stays 2; only text that is not a number gives
    // the fallback.
    return ok ? value : fallback;
}

QString textOr(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    // A blank or whitespace-only value counts as missing, so " " keeps the fallback rather than
    // becoming an empty host.
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

DeploymentSettings DeploymentSettings::read(const QString& path) {
    DeploymentSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;
    clsIniFile ini;
    ini.setFullPath(path);
    ini.setSectionName(QLatin1String(kSection));
    settings.defaultServer =
        textOr(ini.GetString(QStringLiteral("DefaultServer"), {}), settings.defaultServer);
    settings.defaultDemoServer =
        textOr(ini.GetString(QStringLiteral("DefaultDemoServer"), {}), settings.defaultDemoServer);
    settings.productionProxy =
        textOr(ini.GetString(QStringLiteral("ProductionProxy"), {}), settings.productionProxy);
    return settings;
}

LoginFile::LoginFile(QString path, DeploymentSettings deployment, ErrorReporter& errors)
    : m_path(std::move(path)), m_deployment(std::move(deployment)), m_errors(errors) {}

void LoginFile::readLink(const QString& section, const QString& defaultHost, int32_t defaultPort,
                         ConnectionSettings& settings) const {
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(section);
    // The default goes both to GetString and to textOr, so a missing key and a blank value end the
    // same way.
    settings.Host = textOr(ini.GetString(QStringLiteral("Host"), defaultHost), defaultHost);
    settings.Port = portOr(ini.GetString(QStringLiteral("Port"), QString::number(defaultPort)), defaultPort);
    settings.ConnectThruProxy =
        flagOr(ini.GetString(QStringLiteral("ConnectThruProxy"), QStringLiteral("0")), 0);
    // Unlike the host, a proxy name read from the file is kept as it is, blank or untrimmed.
    settings.ProxyConnectionName =
        ini.GetString(QStringLiteral("ProxyConnectionName"), QLatin1String(kDefaultProxyName));
}

bool loginFileDamaged(const QByteArray& bytes) {
    if (bytes.size() > kMaxLoginFileBytes)
        return true;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F)
            return true;
    }
    QByteArray text = bytes;
    // The three leading bytes are dropped so the first line is judged on its text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    for (const QByteArray& raw : text.split('\n')) {
        // Trimming removes the CR of CRLF line ends and any surrounding spaces, so "  Host = x \r"
        // is judged as "Host = x".
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('[') || line.startsWith(';'))
            continue;
        const qsizetype equals = line.indexOf('=');
        // A line with no '=' such as "Host", or one starting with '=' such as "=x", marks the file
        // damaged.
        if (equals <= 0 || line.left(equals).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool LoginFile::keepDamagedFileAside() {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Reads the limit plus one byte: a file of 1048576 bytes passes the size test, while one of
    // 1048577 bytes fails it without the rest being read.
    const QByteArray bytes = file.read(kMaxLoginFileBytes + 1);
    file.close();
    if (!loginFileDamaged(bytes))
        return false;
    const QString aside = m_path + QLatin1String(kDamagedSuffix);
    // QFile::rename does not overwrite, so an older login.txt.bad is removed first. If the rename
    // still fails, the damaged file stays in place and nothing is rewritten.
    QFile::remove(aside);
    if (!QFile::rename(m_path, aside))
        return false;
    // Every setting still readable from the damaged file goes into the sound one; the reader skips
    // the lines it cannot take, and a value with a control character is left behind.
    clsIniFile from;
    from.setFullPath(aside);
    clsIniFile to;
    to.setFullPath(m_path);
    const QStringList linkKeys{QStringLiteral("Host"), QStringLiteral("Port"),
                               QStringLiteral("ConnectThruProxy"), QStringLiteral("ProxyConnectionName")};
    const std::pair<QString, QStringList> settings[] = {
        {kConnectSite, {QStringLiteral("Last")}},
        {kConnectionSettings, linkKeys},
        {kDemoConnectionSettings, linkKeys},
        {kClientLogon, {QStringLiteral("Logon"), QStringLiteral("LanguageFileName")}},
    };
    for (const auto& [section, keys] : settings) {
        from.setSectionName(section);
        to.setSectionName(section);
        for (const QString& key : keys) {
            // Only these sections and keys are copied; any other key of the damaged file is not
            // carried over.
            const QString value = from.GetString(key, QString()).trimmed();
            const bool printable =
                std::all_of(value.begin(), value.end(), [](QChar c) { return c.isPrint(); });
            if (!value.isEmpty() && printable)
                to.PutString(key, value);
        }
    }
    // Nothing could be read: the sound file is an empty one.
    if (QFile empty(m_path); !QFileInfo::exists(m_path))
        (void)empty.open(QIODevice::WriteOnly);
    m_errors.log().LogError(
        QStringLiteral("login.txt was damaged; it is kept as login.txt.bad and a sound one was written"),
        QStringLiteral("Act_LoginIniLoad"), QStringLiteral("CAction"));
    return true;
}

LoginFile::Found LoginFile::Act_LoginIniLoad(ConnectionSettings& settings, QString& currentClientCode) {
    // Taken before keepDamagedFileAside, which may rename and rewrite the file, so the result
    // tells what was there at start.
    const Found found = QFileInfo(m_path).isFile() ? Found::File : Found::Missing;
    m_errors.guard(ErrorScope::ofClass(QStringLiteral("CAction")), [&] {
        keepDamagedFileAside();

        clsIniFile ini;
        ini.setFullPath(m_path);
        ini.setSectionName(kConnectSite);
        settings.LoginSite = ini.GetString(QStringLiteral("Last"), QStringLiteral("P")).trimmed();

        // Only the exact text "P" means production; "D", "p" or anything else reads the demo
        // section.
        const bool production = settings.LoginSite == QLatin1String("P");
        // At start the demo section falls back to the default server and kDefaultPort, so a
        // missing Port gives 56790. At log-on, readDemoLink falls back to the demo server and
        // 56789 instead.
        readLink(production ? kConnectionSettings : kDemoConnectionSettings, m_deployment.defaultServer,
                 kDefaultPort, settings);

        ini.setSectionName(kClientLogon);
        currentClientCode = ini.GetString(QStringLiteral("Logon"), QString());
    });
    return found;
}

void LoginFile::readDemoLink(ConnectionSettings& settings) const {
    readLink(kDemoConnectionSettings, m_deployment.defaultDemoServer, kDemoPortAtLogon, settings);
}

void LoginFile::takeProductionLink(ConnectionSettings& settings) const {
    // Nothing is read from the file: the production link is always the deployment's proxy address
    // on port 443, through kProductionProxyName.
    settings.Host = m_deployment.productionProxy;
    settings.Port = kProductionPort;
    settings.ConnectThruProxy = 1;
    settings.ProxyConnectionName = QLatin1String(kProductionProxyName);
}

QString LoginFile::lastLanguage() const {
    // The first entry, DefinEng.dat, is the fallback for a missing file, a missing key or an
    // unknown name such as "DefinFr.dat".
    const QString english = QLatin1String(kLanguageFiles[0]);
    if (!QFileInfo(m_path).isFile())
        return english;
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(kClientLogon);
    const QString name = ini.GetString(QStringLiteral("LanguageFileName"), english).trimmed();
    return isLanguageFile(name) ? name : english;
}

bool LoginFile::isLanguageFile(const QString& name) {
    // The comparison is exact and case-sensitive, so "definchi.dat" or a path ending in
    // DefinChi.dat is refused.
    return std::any_of(std::begin(kLanguageFiles), std::end(kLanguageFiles),
                       [&](const char* file) { return name == QLatin1String(file); });
}

bool LoginFile::writeLastSite(const QString& site) {
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(kConnectSite);
    return ini.PutString(QStringLiteral("Last"), site);
}

bool LoginFile::writeLastLogon(const QString& trimmedUser) {
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(kClientLogon);
    return ini.PutString(QStringLiteral("Logon"), trimmedUser);
}

bool LoginFile::writeLastLanguage(const QString& languageFileName) {
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(kClientLogon);
    return ini.PutString(QStringLiteral("LanguageFileName"), languageFileName);
}

bool LoginFile::writeConnectionSettings(const ConnectionSettings& settings) {
    clsIniFile ini;
    ini.setFullPath(m_path);
    ini.setSectionName(kConnectionSettings);
    bool ok = ini.PutString(QStringLiteral("Host"), settings.Host);
    // Each key is written even after an earlier write failed, since ok stands on the right of &&.
    // The result is false if any write failed.
    ok = ini.PutString(QStringLiteral("Port"), QString::number(settings.Port)) && ok;
    ok = ini.PutString(QStringLiteral("ConnectThruProxy"), QString::number(settings.ConnectThruProxy)) && ok;
    ok = ini.PutString(QStringLiteral("ProxyConnectionName"), settings.ProxyConnectionName) && ok;
    return ok;
}

}  // namespace qv
