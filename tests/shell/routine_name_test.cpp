// The routine an error report names: the bare name taken from the compiler's function signature,
// for the signatures GCC and clang write (members, free functions, lambdas, templates, operators),
// for what this compiler really writes at a call site, and in the box and log line a guard makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/routine_name.h"
#include "shell_test_support.h"

namespace {

using qv::routineName;

TEST(RoutineName, TakesTheBareNameOutOfEverySignatureKind) {
    const struct {
        const char* signature;
        const char* routine;
    } cases[] = {
        // Members, free functions in namespaces, constructors and destructors.
        {"void frmAddOrder::btnSubmit_Click()", "btnSubmit_Click"},
        {"void CAction::Act_UpdatePrice_AddOrder(frmAddOrder&, const QString&, const QString&, const "
         "QString&)",
         "Act_UpdatePrice_AddOrder"},
        {"bool qv::Global::CheckTxtInput(qv::ErrorReporter&, const QString&)", "CheckTxtInput"},
        {"static std::vector<int> frmX::stat(int (*)(int))", "stat"},
        {"std::map<QString, std::pair<int, int> > qv::tables(const Q&) const &", "tables"},
        {"void {anonymous}::anon()", "anon"},
        {"void (anonymous namespace)::anon()", "anon"},
        {"void CAction::{anonymous}::advise(frmAddOrder&)", "advise"},
        {"frmX::frmX(Ctx&)", "frmX"},
        {"frmX::~frmX()", "~frmX"},
        {"void local()::L::g()", "g"},
        // Lambdas name the function they stand in (GCC, then clang).
        {"frmX::frmX(Ctx&)::<lambda()>", "frmX"},
        {"frmX::frmX(Ctx&)::<lambda()>::<lambda(int)>", "frmX"},
        {"void qv::Terminal::wireOrders()::<lambda(const std::vector<int>&)>", "wireOrders"},
        {"auto frmX::frmX(Ctx &)::(anonymous class)::operator()() const", "frmX"},
        {"auto qv::Terminal::wireOrders()::(lambda at app/wire_orders.cpp:25:9)::operator()() const",
         "wireOrders"},
        // Templates, with the compiler's note of their arguments.
        {"void frmX::tmpl(T, const std::vector<std::__cxx11::basic_string<char> >&) [with T = int]", "tmpl"},
        {"int tf() [with int N = 3]", "tf"},
        {"void f(T) [T = int]", "f"},
        {"void f<int>(int)", "f"},
        // Operators, including those whose symbol looks like a bracket.
        {"bool frmX::operator==(const frmX&) const", "operator=="},
        {"void frmX::operator()()", "operator()"},
        {"bool frmX::operator<(const frmX&) const", "operator<"},
        {"bool frmX::operator>(const frmX&) const", "operator>"},
        {"frmX& frmX::operator<<(int)", "operator<<"},
        {"frmX::operator bool() const", "operator bool"},
        // What a compiler without std::source_location gives: the bare name already.
        {"btnSubmit_Click", "btnSubmit_Click"},
        {"  Form_Load ", "Form_Load"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routineName(c.signature), c.routine) << c.signature;
}

TEST(RoutineName, NeverReadsPastAnUnbalancedSignature) {
    for (const char* broken : {"void f(", "void f)", "a::<lambda(", ">", "]", "operator", "::", "x [with"})
        EXPECT_LE(routineName(broken).size(), std::string_view(broken).size()) << broken;
}

// The signatures this compiler writes where a report is made.
std::string_view here(qv::SourceLocation where = qv::SourceLocation::current()) {
    return routineName(where.function_name());
}

struct Window {
    explicit Window(std::vector<std::string_view>& seen) {
        const auto inLambda = [&seen] { seen.push_back(here()); };
        inLambda();
    }
    std::string_view btnSubmit_Click() { return here(); }
    template <typename T>
    std::string_view Act_Load(const T&) {
        return here();
    }
    bool operator==(const Window&) const { return here() == "operator=="; }
};

TEST(RoutineName, NamesTheRoutineTheCompilerReports) {
    std::vector<std::string_view> seen;
    Window window(seen);
    EXPECT_EQ(window.btnSubmit_Click(), "btnSubmit_Click");
    EXPECT_EQ(window.Act_Load(std::vector<std::string>{}), "Act_Load");
    EXPECT_TRUE(window == window);
#if defined(__cpp_lib_source_location)
    // Only the full signature tells a lambda's enclosing function.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), "Window");
#endif
    static_assert(routineName("void frmAddTrade::btnBid_Click()") == "btnBid_Click");
}

// A window's handler and a message handler's routine, each trapping its own faults.
struct frmAddOrder {
    qv::ErrorReporter& errors;
    void btnSubmit_Click() {
        errors.guard(qv::ErrorScope::ofForm(QStringLiteral("frmAddOrder")),
                     [] { throw qv::TerminalFault("the order window broke"); });
    }
    void DisplayOpenPositions() {
        errors.guardToLog(QStringLiteral("CMsgHandler"), [] { throw qv::TerminalFault("no rates"); });
    }
};

TEST(RoutineName, TheReportNamesTheRoutineTheGuardStandsIn) {
    qv::testing::ShellEnv env;
    frmAddOrder window{env.errors};
    window.btnSubmit_Click();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.lastText(),
              QStringLiteral("Error Detected: Form = frmAddOrder, Sub = btnSubmit_Click()  09:07:03"));
    window.DisplayOpenPositions();
    EXPECT_EQ(env.boxes.shown().size(), 1u);  // logged, not shown
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("DisplayOpenPositions")))
        << env.log.lastLine().toStdString();
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("CMsgHandler")))
        << env.log.lastLine().toStdString();
}

}  // namespace
