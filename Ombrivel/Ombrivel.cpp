// Start-up: the application object, the slideshow window first (it becomes
// the main window), the splash second, then the run loop until a handler
// asks to terminate. The windows are released, splash first, when the
// application object goes.
#include "Ombrivel/ombrivel.h"

#include "Unit1/Unit1.h"
#include "Unit5/Unit5.h"
#include "resources/embedded.h"
#include "ui/application.h"

int RunOmbrivel(ui::Backend& backend, ui::Observer* observer, ShowFit fit) {
    {
        ui::Application Application(backend, {resources::find, resources::release}, observer);
        Application.Initialize();
        Application.SetMainFormOnTaskBar(true);
        Application.CreateForm(Form5);
        if (fit == ShowFit::FollowScreen) {
            Form5->SetWindowState(ui::wsMaximized);
            for (ui::Image* slide : {Form5->Image1, Form5->Image2, Form5->Image3, Form5->Image4, Form5->Image5,
                                     Form5->Image6, Form5->Image7, Form5->Image8})
                slide->SetAlign(ui::alClient);
        }
        Application.CreateForm(Form1);
        Application.Run();
    }
    Form1 = nullptr;
    Form5 = nullptr;
    return 0;
}
