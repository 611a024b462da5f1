// SPDX-License-Identifier: MIT
// The program state: every variable the stages share, with its size and start value.
#pragma once
#include <cstdint>

#include "core/styles.h"

// Text variables are zero-terminated CP437 strings; each size includes the terminator.
struct ProgramState {
    // Style settings and other integers.
    FrameStyle border = FrameStyle::Double;
    ShadowStyle shadetype = ShadowStyle::None;
    int fg_color = 7;
    int bg_color = 0;
    int max_lines = 0;  // line count of msg_text
    int extended_key = 0;
    int force_up = 1;

    // Paths and configuration values.
    char mailreaders_name[80] = {};
    char work_directory[80] = {};
    char MailEditor[80] = {};
    char config_file[80] = {};
    char qstring[5] = {};
    char shade[5] = {};
    char work_temp[80] = {};
    char work_path[80] = {};
    char reply[80] = {};
    char mrconfig[80] = {};
    char original[80] = {};

    // Fields of the message being answered.
    char msg_date[80] = {};
    char addressor[80] = {};
    char addressee[80] = {};
    char finitials[8] = {};
    char tinitials[8] = {};
    char msg_text[6001] = {};  // 6000 characters and room for the terminator
    char tempbuff[81] = {};

    // Adapter working buffers.
    char buffer[6001] = {};
    char msg_buff[6001] = {};
    char mail_buff[6001] = {};
    char mrbuff[400] = {};

    // The writer's read position in msg_text.
    int count = 0;
};

// The one instance; a test resets it with `kt = ProgramState{}`.
extern ProgramState kt;
