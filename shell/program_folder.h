// Where the terminal's files live: QUORVANE_HOME when set; else the executable's folder when it
// holds lang/ (the portable layout the build produces); else the user's data folder, seeded from
// the installed assets on first run. Also reduces user-typed names to safe file names.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

class ProgramFolder {
public:
    // Resolves the folder by the rule above.
    static ProgramFolder locate();
    // The same rule over given places: the QUORVANE_HOME value, the executable's folder, the
    // user's data folder and the installed asset folders to seed it from (first existing one).
    static ProgramFolder locate(const QString& home, const QString& appDir, const QString& userData,
                                const QStringList& assetFolders);
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    QString file(const QString& name) const;  // path + "/" + name
    QString langFolder() const { return file(QStringLiteral("lang")); }
    QString imgFolder() const { return file(QStringLiteral("IMG")); }

    // A name built from user input (a client code) kept to letters, digits, '-', '_' and '.', with
    // no leading dot; anything else becomes '_'.
    static QString safeFileName(const QString& name);

private:
    QString m_path;
};

}  // namespace qv
