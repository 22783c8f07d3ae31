#pragma once
// The HTML tool: fetches one web page over HTTP or HTTPS and shows it, as
// received or broken into lines at each opening tag.
#include "TextToolModel.h"

namespace corvane {

class HtmlModel final : public TextToolModel {
public:
    explicit HtmlModel(AppContext& app);
    static constexpr const char* kDisplayOption = "display";

protected:
    void InitModel() override;
    bool StartJob() override;
};

} // namespace corvane
