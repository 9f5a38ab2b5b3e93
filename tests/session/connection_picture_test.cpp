// The connection picture of status-bar panel 2 as the wire and the session set it together: the
// framer's traffic pictures during a read, and the session's pictures when it opens or closes the
// connection. Whatever a read's handlers did, a closed socket shows the disconnected picture.
#include <gtest/gtest.h>

#include "session/receive_path.h"
#include "session_harness.h"

namespace qv::testing {
namespace {

class ConnectionPicture : public SessionHarness {
protected:
    void SetUp() override {
        SessionHarness::SetUp();
        connectReceivePath(socket, framer, dispatcher, errors,
                           {[this](int image) { picture = image; }, nullptr});
    }

    // One data-arrival event carrying a message without a body.
    void serverSends(int16_t id) {
        const char bytes[4] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), 0, 0};
        emit socket.DataArrival(QByteArray(bytes, 4));
    }
};

TEST_F(ConnectionPicture, FollowsTheSocketAfterEachAnswerToTheLogOn) {
    const struct Case {
        const char* what;
        int16_t answer;
        bool timeOutAfterwards;
        int picture;
        ClientSocket::State socketAfter;
    } cases[] = {
        {"accepted", 15, false, frmMain::kPictureConnected, ClientSocket::State::Connected},
        {"refused", 16, false, frmMain::kPictureDisconnected, ClientSocket::State::Closed},
        {"timed out after a heart-beat reply", 199, true, frmMain::kPictureDisconnected,
         ClientSocket::State::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->mnuDisconnect_Click();
        logOnAndConnect();
        serverSends(c.answer);
        if (c.timeOutAfterwards)
            session->TmrLogin_Timer();
        EXPECT_EQ(socket.state(), c.socketAfter);
        EXPECT_EQ(picture, c.picture);
    }
}

}  // namespace
}  // namespace qv::testing
