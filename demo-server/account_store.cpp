/*
 * Holds the demo accounts read from a pipe-separated text file and answers log-on and
 * password-change checks against them. loadFile opens the file, refuses anything over 4 MB and
 * hands the text to parse. parse checks every line and replaces m_accounts only when the whole
 * text is good, so a bad file leaves the accounts already held in place. find matches trimmed
 * codes exactly. verify hashes a plain password before comparing, while changePassword compares
 * the digests the terminal sends. Every stored digest is upper-case hexadecimal.
 */
#include "demo-server/account_store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace qv::demo {

namespace {

bool isDigest(const QString& s) {
    // Exactly 40 hexadecimal digits in either case, with nothing before or after. The static
    // pattern is built once.
    static const QRegularExpression hex("^[0-9A-Fa-f]{40}$");
    return hex.match(s).hasMatch();
}

// Digests are compared without leaking how many leading digits match.
bool sameDigest(const QString& a, const QString& b) {
    // Digests of unequal length differ outright. Each pair of characters is upper-cased before the
    // XOR, so a lower-case digest from the terminal matches the stored upper-case one. The loop
    // always runs the full length and ORs every difference into diff.
    if (a.size() != b.size())
        return false;
    int diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a[i].toUpper().unicode() ^ b[i].toUpper().unicode();
    return diff == 0;
}

}  // namespace

QString passwordDigest(const QString& password) {
    // toHex yields lower-case digits, so the result is upper-cased to match the stored form.
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

bool AccountStore::loadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QString("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // 4 << 20 is 4,194,304 bytes.
    if (file.size() > 4 << 20) {
        *error = QString("%1 is larger than 4 MB").arg(path);
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

bool AccountStore::parse(const QString& text, QString* error) {
    std::vector<AccountInfo> parsed;
    int lineNo = 0;
    // lineNo counts blank and comment lines too, so error messages point at the real line of the
    // file. trimmed() also removes a trailing carriage return.
    for (const QString& raw : text.split('\n')) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The seven fields in order: code|digest|name|identity|telephone|currency|opening balance.
        const QStringList f = line.split('|');
        if (f.size() != 7) {
            *error = QString("line %1: expected 7 fields, found %2").arg(lineNo).arg(f.size());
            return false;
        }
        AccountInfo a;
        a.clientCode = f[0].trimmed();
        a.passwordSha1 = f[1].trimmed().toUpper();
        a.name = f[2].trimmed();
        a.idNumber = f[3].trimmed();
        a.telephone = f[4].trimmed();
        a.currency = f[5].trimmed();
        bool ok = false;
        // ok is checked further down, together with isfinite, which turns away texts such as "inf"
        // or "nan".
        a.openingBalance = f[6].trimmed().toDouble(&ok);
        if (a.clientCode.isEmpty() || a.clientCode.size() > 10 || a.clientCode.contains(' ')) {
            *error = QString("line %1: client code must be 1 to 10 characters without spaces").arg(lineNo);
            return false;
        }
        if (!isDigest(a.passwordSha1)) {
            *error = QString("line %1: the password must be given as a 40-digit SHA-1 digest").arg(lineNo);
            return false;
        }
        if (!ok || !std::isfinite(a.openingBalance) || a.currency.isEmpty() || a.currency.size() > 5) {
            *error = QString("line %1: bad currency or opening balance").arg(lineNo);
            return false;
        }
        // A code already seen earlier in the same text fails the whole parse.
        for (const auto& other : parsed) {
            if (other.clientCode == a.clientCode) {
                *error = QString("line %1: client %2 listed twice").arg(lineNo).arg(a.clientCode);
                return false;
            }
        }
        parsed.push_back(a);
    }
    // A text with only blank or comment lines is refused as well.
    if (parsed.empty()) {
        *error = "no accounts";
        return false;
    }
    m_accounts = std::move(parsed);
    return true;
}

const AccountInfo* AccountStore::find(const QString& clientCode) const {
    const QString key = clientCode.trimmed();
    for (const auto& a : m_accounts)
        if (a.clientCode == key)
            return &a;
    return nullptr;
}

AccountInfo* AccountStore::findMutable(const QString& clientCode) {
    // Reuses the const lookup. The cast is sound because this object is not const here.
    return const_cast<AccountInfo*>(std::as_const(*this).find(clientCode));
}

bool AccountStore::verify(const QString& clientCode, const QString& password) const {
    const AccountInfo* a = find(clientCode);
    // An unknown code returns false without hashing anything.
    return a && sameDigest(a->passwordSha1, passwordDigest(password));
}

AccountStore::PasswordChange AccountStore::changePassword(const QString& clientCode, const QString& oldDigest,
                                                          const QString& newDigest) {
    AccountInfo* a = findMutable(clientCode);
    if (!a)
        return PasswordChange::UnknownClient;
    // The old digest is checked before the new one's form, so a malformed new digest is reported
    // only to a client that knew the old password.
    if (!sameDigest(a->passwordSha1, oldDigest.trimmed()))
        return PasswordChange::WrongOldPassword;
    if (!isDigest(newDigest.trimmed()))
        return PasswordChange::BadNewDigest;
    // Upper-cased like the digests parse stores, so later comparisons see one case.
    a->passwordSha1 = newDigest.trimmed().toUpper();
    return PasswordChange::Changed;
}

}  // namespace qv::demo
