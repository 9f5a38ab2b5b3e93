/*
 * Decides which folder the terminal reads and writes. An environment value wins, then an
 * executable folder that has lang/, and otherwise the user data folder. That last folder is
 * created and seeded on every start from the first existing asset folder: the lang and IMG trees,
 * plus login.txt and deploy.ini. Seeding never replaces a file already there. safeFileName reduces
 * typed names to ASCII letters, digits, '-', '_' and '.'.
 */
#include "shell/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

namespace {

// The name is cut to this length before characters are replaced.
constexpr qsizetype kMaxFileNameLength = 200;

// ASCII only, so accented or other non-Latin letters become '_'.
bool isSafeChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_' || u == u'.';
}

// Copies every file under source that target lacks. A file the user already has is never
// replaced, so seeding again after an update only adds what is new.
void copyMissing(const QString& source, const QString& target) {
    // Hidden files and every subfolder are walked; each file keeps its path relative to source
    // under target.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString destination = QDir(target).filePath(from.relativeFilePath(file));
        if (QFileInfo::exists(destination))
            continue;
        // Creates any missing folders on the file's path before copying.
        QDir().mkpath(QFileInfo(destination).path());
        QFile::copy(file, destination);
    }
}

// The settings files a first run starts from. An installed copy may be read-only; the user's copy
// must take the terminal's own writes (the last site and user, a link changed in the dialog).
void copySettingsIfMissing(const QString& source, const QString& destination) {
    const QFileInfo target(destination);
    // exists() follows links, so a dangling symlink reads as missing; isSymLink keeps such a link
    // from being replaced.
    if (!QFileInfo(source).isFile() || target.exists() || target.isSymLink())
        return;
    // QFile::copy keeps the source's permissions, so owner read and write are added afterwards.
    if (QFile::copy(source, destination))
        QFile::setPermissions(destination,
                              QFile::permissions(destination) | QFile::ReadOwner | QFile::WriteOwner);
}

QStringList installedAssetFolders() {
    // The folder next to the executable comes first; seedFrom uses only the first of these that
    // exists.
    QStringList folders{
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvane"))};
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("quorvane"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

void seedFrom(const QStringList& assetFolders, const QString& target) {
    for (const QString& assets : assetFolders) {
        if (!QFileInfo(assets).isDir())
            continue;
        for (const QString& sub : {QStringLiteral("lang"), QStringLiteral("IMG")}) {
            const QString source = QDir(assets).filePath(sub);
            if (QFileInfo(source).isDir())
                copyMissing(source, QDir(target).filePath(sub));
        }
        for (const QString& name : {QStringLiteral("login.txt"), QStringLiteral("deploy.ini")})
            copySettingsIfMissing(QDir(assets).filePath(name), QDir(target).filePath(name));
        // Later asset folders are never used once one existing folder has been seeded from.
        return;
    }
}

}  // namespace

ProgramFolder ProgramFolder::locate() {
    return locate(qEnvironmentVariable("QUORVANE_HOME"), QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), installedAssetFolders());
}

ProgramFolder ProgramFolder::locate(const QString& home, const QString& appDir, const QString& userData,
                                    const QStringList& assetFolders) {
    // The given home is made absolute and cleaned, but is neither created nor checked.
    if (!home.isEmpty())
        return ProgramFolder(QDir::cleanPath(QFileInfo(home).absoluteFilePath()));
    if (!appDir.isEmpty() && QFileInfo(QDir(appDir).filePath(QStringLiteral("lang"))).isDir())
        return ProgramFolder(appDir);
    QDir().mkpath(userData);
    seedFrom(assetFolders, userData);
    return ProgramFolder(userData);
}

QString ProgramFolder::file(const QString& name) const {
    return m_path + QLatin1Char('/') + name;
}

QString ProgramFolder::safeFileName(const QString& name) {
    // Example: ".hidden/x y" keeps its length; '/' and ' ' become '_', giving ".hidden_x_y", and
    // the leading dot then gives "_hidden_x_y".
    QString safe = name.left(kMaxFileNameLength);
    for (QChar& c : safe) {
        if (!isSafeChar(c))
            c = QLatin1Char('_');
    }
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    // An empty input comes out as "_", never as an empty name.
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    return safe;
}

}  // namespace qv
