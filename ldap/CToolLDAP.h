#pragma once
// The LDAP page: a view over LdapModel.
#include "LdapModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolLDAP final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolLDAP(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
