#include "session/connection_settings.h"

#include <QFileInfo>

namespace qv {

namespace {

const QString kConnectSite = QStringLiteral("ConnectSite");
const QString kConnectionSettings = QStringLiteral("ConnectionSettings");
const QString kDemoConnectionSettings = QStringLiteral("DemoConnectionSettings");
const QString kClientLogon = QStringLiteral("ClientLogon");

// A port as the file writes it; anything that is not a whole number from 1 to 65535 is refused.
int32_t portOr(const QString& text, int32_t fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 && value <= 65535 ? value : fallback;
}

int16_t flagOr(const QString& text, int16_t fallback) {
    bool ok = false;
    const short value = text.trimmed().toShort(&ok);
    return ok ? value : fallback;
}

QString textOr(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

DeploymentSettings DeploymentSettings::read(const QString& path, MessageBoxService& boxes) {
    DeploymentSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;
    clsIniFile ini(boxes);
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
    clsIniFile ini(m_errors.boxes());
    ini.setFullPath(m_path);
    ini.setSectionName(section);
    settings.Host = textOr(ini.GetString(QStringLiteral("Host"), defaultHost), defaultHost);
    settings.Port = portOr(ini.GetString(QStringLiteral("Port"), QString::number(defaultPort)), defaultPort);
    settings.ConnectThruProxy =
        flagOr(ini.GetString(QStringLiteral("ConnectThruProxy"), QStringLiteral("0")), 0);
    settings.ProxyConnectionName =
        ini.GetString(QStringLiteral("ProxyConnectionName"), QLatin1String(kDefaultProxyName));
}

void LoginFile::Act_LoginIniLoad(ConnectionSettings& settings, QString& currentClientCode) {
    m_errors.guard(ErrorScope::ofClass(QStringLiteral("CAction")), QStringLiteral("Act_LoginIniLoad"), [&] {
        if (!QFileInfo(m_path).isFile())
            m_errors.boxes().show(QStringLiteral("Login File is Missing, please contract IT support."));

        clsIniFile ini(m_errors.boxes());
        ini.setFullPath(m_path);
        ini.setSectionName(kConnectSite);
        settings.LoginSite = ini.GetString(QStringLiteral("Last"), QStringLiteral("P")).trimmed();

        const bool production = settings.LoginSite == QLatin1String("P");
        readLink(production ? kConnectionSettings : kDemoConnectionSettings, m_deployment.defaultServer,
                 kDefaultPort, settings);

        ini.setSectionName(kClientLogon);
        currentClientCode = ini.GetString(QStringLiteral("Logon"), QString());
    });
}

void LoginFile::readDemoLink(ConnectionSettings& settings) const {
    readLink(kDemoConnectionSettings, m_deployment.defaultDemoServer, kDemoPortAtLogon, settings);
}

void LoginFile::takeProductionLink(ConnectionSettings& settings) const {
    settings.Host = m_deployment.productionProxy;
    settings.Port = kProductionPort;
    settings.ConnectThruProxy = 1;
    settings.ProxyConnectionName = QLatin1String(kProductionProxyName);
}

bool LoginFile::writeLastSite(const QString& site) {
    clsIniFile ini(m_errors.boxes());
    ini.setFullPath(m_path);
    ini.setSectionName(kConnectSite);
    return ini.PutString(QStringLiteral("Last"), site);
}

bool LoginFile::writeLastLogon(const QString& trimmedUser) {
    clsIniFile ini(m_errors.boxes());
    ini.setFullPath(m_path);
    ini.setSectionName(kClientLogon);
    return ini.PutString(QStringLiteral("Logon"), trimmedUser);
}

bool LoginFile::writeConnectionSettings(const ConnectionSettings& settings) {
    clsIniFile ini(m_errors.boxes());
    ini.setFullPath(m_path);
    ini.setSectionName(kConnectionSettings);
    bool ok = ini.PutString(QStringLiteral("Host"), settings.Host);
    ok = ini.PutString(QStringLiteral("Port"), QString::number(settings.Port)) && ok;
    ok = ini.PutString(QStringLiteral("ConnectThruProxy"), QString::number(settings.ConnectThruProxy)) && ok;
    ok = ini.PutString(QStringLiteral("ProxyConnectionName"), settings.ProxyConnectionName) && ok;
    return ok;
}

}  // namespace qv
