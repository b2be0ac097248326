// The demonstration's transcript as the firmware makes it: each step's
// label and the register's breakdown report, computed on the target.
#pragma once

#include <cstddef>
#include <string_view>

#include "demonstration.hpp"
#include "register/config_register.hpp"
#include "register/register_breakdown.hpp"

// Hands the transcript to `send` in pieces, in order: each step's label
// line, then its report.
template <typename Send>
void sendTranscript(Send send) {
  demonstration::run([&send](const char* label, cfgreg::ConfigRegister reg) {
    send(std::string_view{label});
    send(std::string_view{"\n"});
    cfgreg::ReportBuffer<cfgreg::ConfigRegister> report;
    const std::size_t size = cfgreg::writeRegisterBreakdown(reg, report);
    send(std::string_view{report.data(), size});
  });
}
