// GoogleTest entry for tests that need wxWidgets' GUI: initialises a plain wxApp on the display
// and runs every test on the GUI thread. Without a display the program fails at once and says why,
// so a CI run without Xvfb cannot pass by skipping the GUI tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "GUI tests need a display: run them under scripts/with-xvfb.sh\n");
        return 1;
    }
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
