#pragma once
// The work of the clock console, without its window: the clock list, one driver per family,
// the configuration of a driver from a clock row, the collection run and the kiosk relay.
#include "controls/nConnection.h"
#include "devices/Anviz_SDK.h"
#include "devices/RSI_WZ.h"
#include "devices/Suprema_SDK.h"
#include "devices/ZK_WZ.h"
#include "devices/cFormaRecolecta.h"
#include "devices/cRecoleccionAutomatica.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class sPrinter;

namespace kv::devices {

class cConsolaRelojes : public QObject {
    Q_OBJECT
public:
    explicit cConsolaRelojes(QObject* parent = nullptr);
    ~cConsolaRelojes() override;

    // Clock grid: rows 1..n, columns 1..11 as the console shows them (1 kind name, 2 key,
    // 3 description, 4 connection, 5 address, 6 multimedia, 7 Rel_Datos, 8 kind, 9 canteen,
    // 10 delete after reading, 11 Rel_SQLData).
    int Rows() const { return int(m_grid.size()) - 1; }
    QString TextMatrix(int row, int col) const;
    void CargarRelojes();
    // Configures the driver of the clock in the row and records the current clock.
    void ArmaCadena(int row);
    // Deletes the clock of the row after confirmation; true when deleted.
    bool BorrarReloj(int row);

    // The collection run over one row (>0) or every row; true when it reached its end.
    bool RecolectaChecadas(bool p_bForma, int p_ip_NumReloj, const QDate& p_dtInicio);

    // The collection window's work: one run (row 0 = every clock), then the kiosk exports the
    // settings ask for. Unattended (automatico) it shows no message; attended it ends with the
    // outcome message. Returns the run's result.
    bool Recolectar(int row, bool automatico, QDate inicio);
    // Loads the automatic settings; in the clock-reading mode restores the automatic mode.
    void CargarAutomatico();
    // One second of the console's timer.
    void TickAutomatico(const QTime& now);
    cRecoleccionAutomatica automatico;
    std::function<void(const QDate&)> exportaChecadasKiosko; // the day's processed punches
    std::function<void(const QDate&)> exportaConsumos;       // the day's canteen consumptions
    // What every new console takes as exportaConsumos: installed at start-up by app/.
    static std::function<void(const QDate&)> exportaConsumosInicial;
    std::function<bool()> sincronizarHuellas;

    // Fills the day rows of executives from the day after their last punched day up to today
    // with the punches of their shift (edition 124, before every console command).
    void RegistrarChecadasDirectivos(bool p_bVigentesOnly);

    // Template backup of one row (>0) or every row into TEMPLET.
    bool RespaldarHuellas(int reloj, bool automatico);
    void RespaldaPlantillas(int reloj);
    // Field n (from 1) of a "(a,b,c)" text; empty outside.
    static QString GetDatoNivel(const QString& texto, int n);
    static void QuitarPArentesis(QString& texto);
    // What the console shows while templates are backed up: the label before the employee label
    // ("Empleado"), the employee label (the number padded to 7 digits), the status frame and the
    // progress bar with its caption. avanceRespaldo runs after every change so that the window
    // paints it; the Suprema driver's template read moves the bar user by user.
    struct ProgresoRespaldo {
        QString etiqueta;
        QString empleado;
        bool marco = false;
        bool barra = false;
        long maximo = 0;
        long valor = 0;
        QString caption;
    };
    ProgresoRespaldo progreso;
    std::function<void(const ProgresoRespaldo&)> avanceRespaldo;

    // Connected commands of the console on the selected row: connects the driver of its kind
    // (true when connected), and reads or sets that clock's time.
    bool conectarComando(int row);
    void desconectarComando();
    QString getHora();
    bool PonerHora(const QDateTime& d);

    // Users of the connected clock (the console's user grid: number, name, level, password),
    // then their printed list.
    void GetEmpleados_Lista(sPrinter& p);
    void ImprimeListado(sPrinter& p);
    QVector<QStringList> nGrid2;
    // The printed clock catalogue.
    void Reporte(sPrinter& p);

    // Kiosk relay of a ZK clock's punches (the clock configured by ArmaCadena).
    void ChecadasExternasGet(QString& texto);
    void ChecadasExternasPut(QString& texto, qint32 registros);

    std::unique_ptr<RSI_WZ> rsi;
    ZK_WZ zk;
    Suprema_SDK suprema;
    Anviz_SDK sta2;

    bool m_bOcupado = false;
    bool m_bBorrarRegistros = false;
    bool m_bAutomatico = false;
    bool nCheck1 = false; // "Exportar recolección": the outside transfer database
    bool nCheck2 = false; // "Ignorar empleados que no existen"
    cFormaRecolecta* m_Forma = nullptr;

    // Blocking waits of the run (seconds); replaceable so tests need not sleep.
    std::function<void(int)> esperar;
    // The input box of the outside start date; replaceable for tests and unattended runs.
    std::function<QString(const QString&)> inputBox;
    // Removes from the clocks the fingerprints of newly terminated employees.
    std::function<void()> borraHuellasdeRelojes;

private:
    bool conectarXavu(nConnection& c, int& proveedor);
    bool tiempoAgotado() const;
    void avisarTiempoAgotado();
    void marcarError(bool p_bForma);
    void mostrarProgreso();
    QVector<QStringList> m_grid;
};

} // namespace kv::devices
