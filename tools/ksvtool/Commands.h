#pragma once

#include "CommandLine.h"

// The command families of ksvtool, each defined in its own file; main() lists them.
const ksv::tool::CommandFamily& zipCommands();
const ksv::tool::CommandFamily& containerCommands();
// The automation schedule text (encode, decode) and a query file as the runner reads it (show).
const ksv::tool::CommandFamily& scheduleCommands();
const ksv::tool::CommandFamily& queryCommands();
