#pragma once
// The Whois tool: the search string (the host box; it may be empty) is sent
// to the server chosen in the Server box, whose list holds the well-known
// whois servers after the saved ones.
#include "TextToolModel.h"

namespace corvane {

class WhoisModel final : public TextToolModel {
public:
    static constexpr const char* kServerOption = "server";

    explicit WhoisModel(AppContext& app);

protected:
    void InitModel() override;
    bool StartJob() override;
};

} // namespace corvane
