#pragma once
// The work of the fingerprint administration: connecting to a clock from its catalogue data,
// deleting, copying and synchronising the users and templates kept in TEMPLET, and removing the
// fingerprints of terminated employees from every clock.
#include "devices/Anviz_SDK.h"
#include "devices/RSI_WZ.h"
#include "devices/Suprema_SDK.h"
#include "devices/ZK_WZ.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace kv::devices {

class cAdminHuellas : public QObject {
    Q_OBJECT
public:
    explicit cAdminHuellas(QObject* parent = nullptr);
    ~cAdminHuellas() override;

    // One selected template row of the grid.
    struct Fila {
        qint64 empleado = 0;
        QString claveReloj; // kind "-" key, e.g. "5-3"
        QString datos;      // the clock's Rel_Datos
        QString nombre;     // the clock's description
    };
    enum Opcion { RelojYBase = 0, SoloReloj = 1, SoloBase = 2 };

    bool ConectarReloj(const QString& claveReloj, const QString& datos, const QString& nombre);
    void Desconectar();
    void CopiarHuella(qint64 empleado, int tipo, int destino, int origen);
    // Deletes the selected rows as the option says; false when the run ended with errors.
    bool BorrarHuellas(const QList<Fila>& filas, Opcion opcion, bool soloVigentes);
    bool Sincronizar();
    void BorraHuellasdeRelojes();
    // The users the connected clock holds now; nothing when the kind cannot list them.
    std::optional<QSet<qint64>> usuariosDelReloj(int tipo);

    std::unique_ptr<RSI_WZ> rsi;
    std::unique_ptr<ZK_WZ> zk;
    std::unique_ptr<Suprema_SDK> suprema;
    std::unique_ptr<Anviz_SDK> sta2;

private:
    void nuevosDrivers();
    bool borrarDelReloj(int tipo, qint64 empleado);
    int m_tipo = 0;
};

} // namespace kv::devices
