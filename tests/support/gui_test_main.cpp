// GoogleTest entry for tests that need wxWidgets' GUI: initialises a plain wxApp on the display
// and runs every test on the GUI thread. Without a display the program fails at once and says why,
// so a CI run without Xvfb cannot pass by skipping the GUI tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A failed wx assertion would open a modal message box and hang the test until its time-out;
// it is a broken invariant, so it becomes a test failure at the place that asserted.
void FailOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion failed in " << function.utf8_str().data() << ": " << condition.utf8_str().data()
        << " " << message.utf8_str().data();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "GUI tests need a display: run them under scripts/with-xvfb.sh\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssertion);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wxWidgets could not be initialised on display %s\n", display);
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
