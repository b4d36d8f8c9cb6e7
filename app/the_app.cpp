// The one application object of the program, constructed during static initialisation.
#include "app/main_app.h"

CMainApp theApp;
