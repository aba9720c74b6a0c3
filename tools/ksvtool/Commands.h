#pragma once

#include "CommandLine.h"

// The command families of ksvtool, each defined in its own file; main() lists them.
const ksv::tool::CommandFamily& zipCommands();
const ksv::tool::CommandFamily& containerCommands();
