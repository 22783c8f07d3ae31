#pragma once
// The artwork and help every window shares (resources/corvane.qrc and
// resources/help/help.qrc). They sit in a static archive, whose unreferenced
// members the linker drops: each user registers them here first, which is
// also what pulls them into the program.
namespace corvane {

// Registers the shared resources; cheap to call again.
void InitSharedResources();

} // namespace corvane
