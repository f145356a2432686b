#pragma once
// The files the pre-payroll run leaves for the payroll product: the exchange file ("|"-separated
// concept lines under an 80-character record count, Windows-1252, CR LF, gzipped in place under
// the chosen name) and the movements file (each day's punches, ".txt" beside it).
#include "core/Windows1252.h"
#include "payroll/prenomina/CorridaPrenomina.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kv::payroll {

// Text in the payroll product's code page.
using ::kv::aWindows1252;

// A real as the exchange file writes it: "." as decimal mark, no grouping, no trailing zeros.
QString numeroIntercambio(double valor);

// What shapes the concept lines besides the concept itself.
struct FormatoIntercambio {
    bool enviarHoras = true;       // the hours field carries the secondary units
    bool nominaIndustrial = false; // an eleventh field: the type of the concept's shift
    int edicion = 0;
    int conceptoFaltas = 0;        // ICFALTAS: edition 99 writes its units in days of 7 hours
    std::function<int(int turno)> tipoTurno;
    // From the options, the installation record and the company settings.
    static FormatoIntercambio leer(const OpcionesPrenomina& o);
};

// The line of one concept (without CR LF); a concept numbered 0 or less gives "". A cost centre
// of 0 takes the employee's cost centre and department.
QString lineaIntercambio(const FormatoIntercambio& f, const EmpleadoCorrida& e, const ConceptoPrenomina& c);
// The first line: the record count padded with blanks to 80 characters.
QString encabezadoIntercambio(long registros);

// The movements file beside the exchange file: its last 4 characters become ".txt".
QString nombreMovimientos(const QString& archivo);
// Tabs with the tab option or the SAP layout, pipes otherwise.
QChar separadorMovimientos(const OpcionesPrenomina& o);
// The day's line (or, in the SAP layout, one or two lines).
QStringList lineasMovimientos(const DiaPrenomina& d, long ntrab, bool sap, QChar sep);

// The consumer that writes both files. abrir() before the run creates them (and says why it
// cannot); fin() completes them: record count, workbook of edition 751, gzip. A file that fails
// anywhere is deleted and the failure shown; "La exportación ha finalizado." only when every
// file asked for is complete.
class ArchivosPrenomina : public ConsumidorPrenomina {
public:
    // periodo: the period number, for the productivity lines.
    ArchivosPrenomina(const OpcionesPrenomina& o, int periodo);
    ~ArchivosPrenomina() override;

    bool activo() const { return m_o.exportarArchivo || m_o.exportarMovimientos; }
    // Creates the files the options ask for; false (shown, nothing left behind) when one cannot be.
    bool abrir();
    void empleado(const EmpleadoCorrida& e) override;
    void fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado) override;

    // After fin: every file asked for is complete; else the reason.
    bool exito() const { return m_exito; }
    QString error() const { return m_error; }
    long registros() const { return m_registros; }
    // Opens the workbook of edition 751 for the user (unattended runs switch it off).
    bool mostrarLibro = true;

private:
    bool escribe(QFile& f, const QString& linea);
    void falla(const QString& texto);
    void descarta();
    bool terminaIntercambio(bool cancelado);
    bool terminaMovimientos();

    OpcionesPrenomina m_o;
    int m_periodo = 0;
    FormatoIntercambio m_formato;
    QChar m_sep;
    std::unique_ptr<QFile> m_arch, m_movs;
    long m_registros = 0;
    bool m_exito = false;
    QString m_error;
};

} // namespace kv::payroll
