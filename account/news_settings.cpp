/*
 * Reads the news start page from a deployment INI file and tells whether this build has a news
 * window. read gives an empty start page for a missing file, an empty value or an address
 * isUsableNewsAddress rejects; only that last case is logged.
 */
#include "account/news_settings.h"

#include <QFileInfo>

#include "shell/ini_file.h"

namespace qv {

// A relative or invalid URL fails first. http and https need a host, file needs a path, and any
// other scheme is refused.
bool isUsableNewsAddress(const QUrl& url) {
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("file") && !url.path().isEmpty();
}

NewsSettings NewsSettings::read(const QString& deployPath, ErrorReporter& errors) {
    NewsSettings settings;
    if (!QFileInfo(deployPath).isFile())
        return settings;
    clsIniFile ini;
    ini.setFullPath(deployPath);
    ini.setSectionName(QLatin1String(kSection));
    const QString value = ini.GetString(QLatin1String(kKey), QString()).trimmed();
    if (value.isEmpty())
        return settings;
    // In strict mode, an address with invalid characters becomes an invalid URL instead of being
    // corrected.
    const QUrl url(value, QUrl::StrictMode);
    if (!isUsableNewsAddress(url)) {
        errors.log().LogError(QStringLiteral("NewsPage is not an absolute http, https or file address; "
                                             "the News window stays hidden"),
                              QStringLiteral("NewsSettings::read"), QFileInfo(deployPath).fileName());
        return settings;
    }
    settings.startPage = url;
    return settings;
}

bool newsWindowAvailable() {
#ifdef QV_HAVE_WEBENGINE
    // The answer is fixed when the program is compiled.
    return true;
#else
    return false;
#endif
}

}  // namespace qv
