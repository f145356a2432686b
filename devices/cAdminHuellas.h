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
#include <functional>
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
    // Deletes the selected rows as the option says; false when the run ended with errors (an
    // unreachable STA-2 clock, or a user the clock still holds after "reloj y base de datos").
    bool BorrarHuellas(const QList<Fila>& filas, Opcion opcion, bool soloVigentes);
    bool Sincronizar();
    void BorraHuellasdeRelojes();
    // The users the connected clock holds now; nothing when the kind cannot list them.
    std::optional<QSet<qint64>> usuariosDelReloj(int tipo);
    // Whether a user the clock was asked to delete is gone: not in the clock's new list, or, when
    // the clock cannot list its users, as the delete answered.
    static bool borradoConfirmado(const std::optional<QSet<qint64>>& quedan, qint64 empleado, bool respuesta);

    // A clock of the catalogue as the destination list offers it.
    struct Reloj {
        QString descripcion;
        int tipo = 0;
        int clave = 0;
        QString datos;
        QString claveReloj() const { return QStringLiteral("%1-%2").arg(tipo).arg(clave); }
    };
    // One row of the template list: a clock header or one backed-up template.
    struct Renglon {
        bool esReloj = false;
        QString descripcion; // the clock's description
        qint64 empleado = 0;
        QString nombre;
        QString claveReloj;
        QString datos;
        int clave = 0;
    };
    // The catalogue ordered by key, and the TEMPLET rows of clocks still in it, grouped by clock.
    static QList<Reloj> CargarRelojesCombo();
    static QList<Renglon> CargaRelojes();
    // Uploads the selected rows' templates to the destination; false when the run had errors.
    bool CopiarHuellas(const QList<Fila>& filas, const Reloj& destino, bool soloVigentes, bool respaldar);
    // Sends number and name of every active employee to the destination.
    void ExportarClaveyNombre(const Reloj& destino, bool respaldar);
    void CopiarClaveyNombre(qint64 empleado, QString nombre, int tipo);
    // Backs up the templates of one clock into TEMPLET.
    static void RespaldarReloj(int tipo, int clave);
    // The deletion option and the automatic-backup flag kept in RECOLECTOR.
    static void LeerRecolector(int& opcion, bool& respaldar);
    static void GuardarRecolector(int opcion, bool respaldar);
    // Shown while a row is processed (the window's progress panel).
    std::function<void(const QString&)> progreso;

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
