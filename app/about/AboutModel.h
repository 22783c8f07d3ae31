#pragma once
// The About tool: the report of this computer's network and system
// configuration, written once when the page is first set up. It runs no job.
#include "about/ClientInfo.h"
#include "model/ToolModel.h"

namespace corvane {

class AboutModel final : public ToolModel {
public:
    explicit AboutModel(AppContext& app);
    // Where the report comes from; takes effect when the model initialises.
    void SetSources(ClientInfoSources sources) { m_sources = std::move(sources); }
    bool HasJob() const override { return false; }

protected:
    void InitModel() override;
    bool StartJob() override { return false; }

private:
    ClientInfoSources m_sources;
};

} // namespace corvane
