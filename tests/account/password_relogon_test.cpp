// The password a re-log-on sends after password changes, with the session controller, the password
// window and the reply handler wired to one dispatcher and a socket that records what goes out: two
// changes sent before the first answer, answered in every combination or lost with the connection,
// then the line breaks and the terminal logs on again by itself.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "account/change_password_window.h"
#include "account/password_messages.h"
#include "tests/session/session_harness.h"

namespace qv::testing {
namespace {

class PasswordReLogOn : public SessionHarness {
protected:
    void SetUp() override {
        SessionHarness::SetUp();
        registerAccountHandlers(dispatcher, messages, words, state);
    }

    // The window filled and OK pressed, as the user does it.
    void changePassword(const QString& oldPassword, const QString& newPassword) {
        frmChangePassword window({words, errors, messages, socket, state, QString()});
        window.txtOldPass()->setText(oldPassword);
        window.txtNewPass()->setText(newPassword);
        window.txtConfirmPass()->setText(newPassword);
        window.Act_CheckPassword();
    }

    void answer(char result) {
        std::vector<uint8_t> body(101, 0);
        body[0] = static_cast<uint8_t>(result);
        deliver(msg::ChangePasswordReply, body);
    }

    // The connection comes up again and the re-log-on goes out; returns the password it carried.
    std::string reLogOn() {
        session->tmrReConnect_Timer();
        socket.setState(ClientSocket::State::Connected);
        socket.sent.clear();
        session->Winsock1_Connect();
        // 104: header, user CHR(15), password CHR(10), log-on type.
        if (socket.sentIds() != std::vector<int>{104} || socket.sent.size() < 4 + 25)
            return "<no re-log-on>";
        std::string password(socket.sent.begin() + 4 + 15, socket.sent.begin() + 4 + 25);
        password.erase(password.find_last_not_of('\0') + 1);
        return password;
    }
};

struct Case {
    const char* name;
    std::string answers;                // to the first change, then the second, before the line breaks
    std::vector<std::string> attempts;  // the re-log-ons: each refused but the last
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class EachAnswer : public PasswordReLogOn, public ::testing::WithParamInterface<Case> {};

// Each answer is the answer to its own change, in the order sent; the answers a lost connection
// took along leave the changes open, and each refused re-log-on tries the next one's password.
TEST_P(EachAnswer, TakesThePasswordOfItsOwnChange) {
    const Case& c = GetParam();
    completeFirstLoad();
    changePassword(QStringLiteral("secret"), QStringLiteral("new111"));
    changePassword(QStringLiteral("new111"), QStringLiteral("new222"));
    for (const char result : c.answers)
        answer(result);

    dropConnection(SocketErrorCode::kConnectionReset);
    for (size_t i = 0; i < c.attempts.size(); ++i) {
        EXPECT_EQ(reLogOn(), c.attempts[i]) << "attempt " << i + 1;
        deliver(i + 1 < c.attempts.size() ? msg::RelogonRefused : msg::RelogonAccepted);
    }

    // The changes still open when a re-log-on is accepted were not made: a change confirmed
    // afterwards is the one the next re-log-on carries.
    changePassword(QString::fromStdString(c.attempts.back()), QStringLiteral("new333"));
    answer('T');
    dropConnection(SocketErrorCode::kConnectionReset);
    EXPECT_EQ(reLogOn(), "new333");
}

INSTANTIATE_TEST_SUITE_P(PasswordReLogOn, EachAnswer,
                         ::testing::Values(Case{"BothConfirmed", "TT", {"new222"}},
                                           Case{"FirstConfirmedSecondRefused", "TF", {"new111"}},
                                           Case{"FirstRefusedSecondConfirmed", "FT", {"new222"}},
                                           Case{"BothRefused", "FF", {"secret"}},
                                           Case{"FirstConfirmedSecondLost", "T", {"new111", "new222"}},
                                           Case{"FirstRefusedSecondLost", "F", {"secret", "new222"}},
                                           Case{"BothLostNeitherMade", "", {"secret"}},
                                           Case{"BothLostBothMade", "", {"secret", "new111", "new222"}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
});

}  // namespace
}  // namespace qv::testing
