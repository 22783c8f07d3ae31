// One QApplication for the whole test program, made before the first test.
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

class QtAppEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "icmp_gfx_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] testing::Environment* const g_qtApp =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
