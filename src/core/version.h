// SPDX-License-Identifier: MIT
// The version, as the build names it, and the texts that show it.
#pragma once

// KTAMRO_VERSION ("2.2.0") and KTAMRO_VERSION_SHORT ("2.2") come from the build's one version.
constexpr const char* kVersion = KTAMRO_VERSION;

// The title in the bottom edge of every reply frame and preview.
constexpr const char* kFrameTitle = "[ K-Tamro v" KTAMRO_VERSION_SHORT " ]";

// The program's name in the opening screen's title band.
constexpr const char* kProgramName = "K-Tamro v" KTAMRO_VERSION_SHORT " - Beta Copy";
