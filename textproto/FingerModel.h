#pragma once
// The Finger tool: "user@host" asks host about user, a host alone asks for
// its list of users; the reply is shown as it arrives.
#include "TextToolModel.h"

namespace corvane {

class FingerModel final : public TextToolModel {
public:
    explicit FingerModel(AppContext& app);

protected:
    bool StartJob() override;
};

} // namespace corvane
