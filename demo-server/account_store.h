// The demo house's client accounts: code, password digest, name, identity number, telephone,
// currency and opening balance, read from the accounts file. Log-on and password change are
// checked here; a password is never held in the clear, only its SHA-1 digest.
#pragma once

#include <QString>
#include <vector>

#include "demo-server/server_types.h"

namespace qv::demo {

// SHA-1 of the password's single-byte text as 40 upper-case hexadecimal digits.
QString passwordDigest(const QString& password);

class AccountStore {
public:
    bool loadFile(const QString& path, QString* error);
    bool parse(const QString& text, QString* error);
    void add(const AccountInfo& account) { m_accounts.push_back(account); }

    const std::vector<AccountInfo>& accounts() const { return m_accounts; }
    const AccountInfo* find(const QString& clientCode) const;

    // True when the code names an account whose digest matches the password.
    bool verify(const QString& clientCode, const QString& password) const;

    enum class PasswordChange { Changed, UnknownClient, WrongOldPassword, BadNewDigest };
    // Both digests as the terminal sends them (hexadecimal SHA-1); the new one replaces the stored
    // one in memory only.
    PasswordChange changePassword(const QString& clientCode, const QString& oldDigest,
                                  const QString& newDigest);

private:
    AccountInfo* findMutable(const QString& clientCode);
    std::vector<AccountInfo> m_accounts;
};

}  // namespace qv::demo
