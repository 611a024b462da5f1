// Options for people at a shell; the reader's command line is left alone.
#include "driver/user_options.h"

bool handle_user_option(int, char**, int&) { return false; }
