#include "CToolLDAP.h"

namespace corvane {

CToolLDAP::CToolLDAP(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<LdapModel>(app), parent)
{
    AddOptionControl(LdapModel::kFieldOption, 0, 0);
    AddOptionControl(LdapModel::kOperatorOption, 0, 1);
    AddOptionControl(LdapModel::kValueOption, 1, 0, 3);
}

} // namespace corvane
