// Entry point of the sanitizer build of the workbook readers' mutation test: no windows, no
// database, only what the readers need.
#include <QCoreApplication>
#include <gtest/gtest.h>

// Qt's own allocations outlive main: only reads and writes out of bounds are sought here, also
// when the program is run by hand or listed by the build without the test's environment.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
