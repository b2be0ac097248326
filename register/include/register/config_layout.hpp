// The configuration register's layout now stands with its type in
// config_register.hpp; this header is kept so that code including it builds.
#pragma once

#include "register/config_register.hpp"
