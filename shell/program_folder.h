// Where the terminal's files live: QUORVANE_HOME when set; else the executable's folder when it
// holds lang/ (the portable layout the build produces); else the user's data folder, seeded from
// the installed assets on first run. Also reduces user-typed names to safe file names.
#pragma once

#include <QString>

namespace qv {

class ProgramFolder {
public:
    // Resolves the folder by the rule above.
    static ProgramFolder locate();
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
