/*
 * Instantiates both printRegisterBreakdown overloads for ConfigRegister, so callers can link to
 * them.
 */
#include "register/register_breakdown.hpp"

namespace cfgreg {

template void printRegisterBreakdown(ConfigRegister, std::FILE*);
template void printRegisterBreakdown(ConfigRegister);

}  // namespace cfgreg
