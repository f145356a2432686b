#pragma once
// The day-by-day hours listings without their windows: the entries and exits report
// (REP_ENTSALIDAS) and the overtime hours report (REP_HEXTRAS) share one engine that walks the
// employees and their days in one ordered read, evaluates each day through the attendance engine
// and prints the same day line; the variant sets what the two listings do differently.
#include "reports/frame/EstatusReporte.h"

#include <QDate>
#include <QString>

class sPrinter;

namespace kv::reports {

class ListadoHoras {
public:
    enum Variante { EntradasSalidas, HorasExtras };
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3, Disponible2 = 4 }; // Disponible2: edition 719
    using enum EstatusReporte; // "Imprimir"

    struct Opciones {
        // Title box: its first 26 characters are the printed title, from the 28th on they open
        // the period line.
        QString titulo;
        QDate desde, hasta;
        // Selection texts ("1,3,5-12"); each is written back in normal form.
        QString turno, empleado, departamento, ccto, nomina, clase, turnoRegistro;
        QString supervisor;          // one supervisor number (entries and exits)
        QString disponible2;         // "Disponible 2": texts of NDISP2, comma-separated (entries and exits)
        int empresa = 0;             // company key, 0 all (entries and exits)
        QString empresaNombre;       // its description: the company line
        int agrupador = 0;
        QString agrupadorNombre;
        int adicional1 = 0, adicional2 = 0;
        int imprimir = Vigentes;     // entries and exits; the overtime report lists all
        int orden = Numerico;
        bool soloErrores = false;     // "Sólo errores"
        bool sinChecada = true;       // "Imprimir renglones sin checada"
        bool recibo = false;          // "Imprimir formato recibo"
        bool noCumplen = false;       // "Imprimir sólo los que no cumplen las horas del turno"
        bool turnoNomina = false;     // "Usar turno de nómina"
        bool noEntradaAnticipada = false; // "No considerar la primer entrada anticipada"
        bool promedioHoras = false;   // "Imprimir promedio de horas trabajadas"
        bool promedioEntradaSalida = false; // "Imprimir promedio de entrada y salida"
        bool formatoHoras = false;    // "Formato horas" (else "Formato decimal")
        bool omitirNoValidan = true;  // "Omitir empleados que no validan checador"
        bool restarInvalidas = false; // "Restar tiempo de checadas inválidas"
        bool mostrarBajas = false;    // "Mostrar empleados con BAJA"
        bool firmas = false;          // signatures per cost centre (order 3)
        bool totalHorasExtras = false; // "Agregar total de horas extras por trabajador"
        bool soloAutorizadas = false; // "Mostrar solo horas extras autorizadas"
        bool noComidaError = false;   // meal punches not tested as errors
        bool saltoHoja = true;        // "Salto de hoja" (overtime hours)
    };

    explicit ListadoHoras(Variante v);
    ListadoHoras(Variante v, sPrinter& impresora);

    // The window's defaults with the stored options read (REP_ENTSAL, FDECIMAL and the variant's
    // per-check keys); a missing or malformed key leaves the default.
    static Opciones defaults(Variante v);
    // The per-check keys the window stores when it closes.
    static void guardaOpciones(Variante v, const Opciones& o);
    // REP_ENTSAL, shared by both windows: "order|flag". The fourth order only in edition 719.
    static void leeOrden(const QString& valor, int& orden, bool& sinChecada);

    // Prints the listing into the printer. False when the period or a selection was refused
    // (with its message) or the read failed; true otherwise, also for an empty or cancelled run.
    bool imprimir(Opciones& o);
    // A run into a PDF file without showing it (no preview).
    bool imprimirArchivo(Opciones& o, const QString& pdf);

    int empleados() const { return m_empleados; } // employee blocks printed by the last run
    int errores() const { return m_errores; }     // error days in "Sólo errores"

private:
    Variante m_variante;
    sPrinter& m_p;
    int m_empleados = 0;
    int m_errores = 0;
};

// The entries and exits listing of one supervisor's employees over a period into a PDF file, as
// the shift import and the e-mail requests ask for it. False with a Spanish reason in error when
// nothing was written.
bool Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, QString* error = nullptr);

} // namespace kv::reports
