// A Qt generic plugin that copies the capability lines of /proc/self/status
// of the process that loaded it into the file its spec names
// (QT_QPA_GENERIC_PLUGINS=corvanecapprobe:/path), so a test can see what any
// plugin would run with inside the installed program.
#include <QGenericPlugin>
#include <fstream>
#include <string>

class CapProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "CapProbePlugin.json")

public:
    QObject* create(const QString&, const QString& spec) override
    {
        std::ifstream status("/proc/self/status");
        std::ofstream out(spec.toStdString());
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cap", 0) == 0 || line.rfind("NoNewPrivs", 0) == 0)
                out << line << '\n';
        return new QObject;
    }
};

#include "CapProbePlugin.moc"
