/*
 * Prints the collected warnings as a report, on a given printer or straight into a PDF. The list
 * goes through the kinds in ascending order, and each selected kind that has warnings gets its
 * instructions, its lines and its own count; the rejected prizes close the report. Every line is
 * taken apart again at the bars that agregaError put in, so the printed columns depend on that
 * layout. The printer carries the page state between the functions, which is why they must run in
 * the order shown. A separate routine wraps free comments into narrow lines.
 */
#include "payroll/prenomina/AvisosPrenominaLista.h"

#include "core/sPrinter.h"

#include <algorithm>
#include <vector>

namespace kv::payroll {

namespace avisoslista {

// Must equal the number of entries in the table below, since it bounds both the index into it and
// the loop over the kinds. A new kind needs its entry and this number changed together.
constexpr int kTiposConIndicaciones = 22;
// Equal to the last kind only by its present place; it is a separate setting and need not follow
// when kinds are added.
constexpr int kTipoEnHojaNueva = 22;
constexpr int kTipoConEstilo = 13;

// The position in the table is the kind: entry 0 belongs to kind 1, entry 14 to kind 15, the clash
// of two incidences. Inserting or moving an entry would put the wrong instructions over the
// warnings. In each entry the first string is the heading and the rest are printed as they stand,
// one line each.
const std::vector<std::vector<const char16_t*>>& indicaciones()
{
    // Built once, on the first call, and shared by reference afterwards. It holds just pointers to
    // literals, which live as long as the program.
    static const std::vector<std::vector<const char16_t*>> t {
        {u"****Empleados sin movimientos de IMSS",
         u"Este aviso se presenta cuando un empleado que fue importado desde  Paylorn no tiene ningún ",
         u"movimiento de IMSS como son (Altas, Bajas o Reingresos), si un empleado no tiene al menos uno ",
         u"de estos movimiento de IMSS, el sistema no puede generar su prenómina debido a que no se conoce",
         u"el estatus de ese empleado, Kronvale ignora todos los movimientos de este empleado.",
         u"Posible solución: Que en Paylorn se le capture el el movimiento de IMSS correspondientes."},
        {u"****Registro con salida de permiso y salida del turno",
         u"Cuando  un  empleado sale por  medio de un  permiso parcial su hora de inicio del permiso queda",
         u"registrada  dentro de los movimientos, esta hora se utilizará  para  poder  determinar  si el",
         u"empleado salió  y  no  regresó. Por otra parte, si el empleado regresara esta hora se elimina",
         u"de sus  registros indicando que el empleado está dentro de la empresa nuevamente. El error",
         u"consiste en que no es correcto que se tengan registradas dos tipos de salidas diferentes.",
         u"1.- Tener registrada una salida del lugar de trabajo por medio de un permiso.",
         u"2.- Tener el registro de la salida del turno.",
         u"Posible solución: Este problema  se origina  cuando  el empleado sale por medio del checador de",
         u"incidencias  y al regresar no registra su regreso del permiso o también puede ser un error de",
         u"captura  que consiste en capturarle al empleado su salida teniendo un registro de salida por",
         u"permiso. Una solución es capturar la hora en la que regresó el empleado (si es que regresó) en",
         u"el menú procesos\\captura de incidencías o borrar la salida del turno del empleado si es que el",
         u"empleado realmente no regresó."},
        {u"****Registro en un turno que no le corresponde",
         u"Este aviso se puede originar cuando un empleado checa en un turno donde la hora de entrada no",
         u"corresponde a la hora de entrada que se indicó en el turno, esto pasa normalmente cuando no",
         u"se tienen  bien  especificados  los turnos  de los empleados o cuando el empleado registra su",
         u"entrada con una hora diferente a la hora real de entrada del turno que le corresponde.",
         u"Posible solución: Identificar si el empleado realmente checó en una hora que no le corresponde. ",
         u"Si fue así entrar al menú Procesos\\Captura de  movimientos y modificar el turno que tomó el",
         u"registro,con el turno correcto. Si el empleado checó a la hora que realmente le corresponde",
         u"deberá de modificar la hora de la entrada de los turnos en el menú Catálogos >> Catálogo de turnos",
         u"o asignar más turnos al empleado según sea necesario."},
        {u"****Falta registro de entrada o de salida ",
         u"Este error aparece cuando los empleados no realizan sus registros completos del día, es decir ",
         u"cuando  olvidan checar  ya sea la entrada  o la salida, también se puede presentar este error ",
         u"cuando al hacer correcciones manuales se dejan registros incompletos.",
         u"Posible solucion:  Deberá de  captura completamente los registros de los empleados para que",
         u"que este aviso ya no se presente."},
        {u"**** Más de 6 horas extras laboradas en un mismo día ",
         u"Este aviso se presenta cuando un empleado tiene más de 6 horas extras laboradas dentro del mismo",
         u"día, lo cual o puede ser un error de captura, o podría ser que realmente se trabajo esa cantidad ",
         u"de horas extras.",
         u"Posible solución: Si efectivamente se tratara de un error deberá de corregir los registro de ese",
         u"empleado si para pagar las horas extras deben de ser autorizadas o en la captura de horas extras",
         u"si las horas extras a pagar se capturan."},
        {u"**** Más de 14 horas laboradas en un mismo día",
         u"Este aviso se presenta cuando el empleado tiene más de 14 horas laboradas en un día, lo cual",
         u"puede tratarse de un error de captura si el registro fue  modificado manualmente o podría ser",
         u"que efectivamente se trabajó esta cantidad, las cuales deberan de ser pagadas.",
         u"Posible solución: Si efectivamente se trata de un error deberá de corregir los registro de ese",
         u"empleado para ese día y si no es un error sólo omita el aviso."},
        {u"**** BAJA e INCIDENCIA el mismo día",
         u"Cuando un empleado esta dado de BAJA no se le puede captura ningún tipo de incidencia (permisos,",
         u"vacaciones,incapacidades, sanciones), debido  a que el sistema no permite incidencias cuando el ",
         u"empleado no esta vigente.",
         u"Posible solución: Identificar la incidencia que está capturada en una fecha donde el empleado",
         u"fue dado de BAJA y eliminar, sólo si la fecha de BAJA es correcta."},
        {u"**** ASISTENCIA  e INCIDENCIA el mismo día",
         u"Cuando un empleado tiene asistencia no se le puede captura ningún tipo de incidencia (permisos,",
         u"vacaciones, incapacidades, sanciones), debido a que el sistema no permite asistencia cuando el ",
         u"empleado esta fuera por alguna incidencia de día completo.",
         u"Posible solución: Eliminar la asistencia del empleado si es que él asistió a laborar mientras ",
         u"tenia una incidencia o eliminar la incidencia si ésta se capturó con una fecha errónea."},
        {u"**** Día pagado proporcionalmente ",
         u"Este aviso indica que el día se está pagando proporcional debido a que el empleado no trabajó las",
         u"horas que corresponden al día completamente, y el sistema considerará el día proporcionalmente",
         u"NOTA: No es un error solamente es un aviso"},
        {u"**** Falta especificar la hora de inicio o la hora final del permiso parcial",
         u"Este error indica que el permiso parcial que esta capturado para este empleado no tiene la hora",
         u"de inicio o la hora de fin del permiso, esto el sistema no lo permite porque no se podrá calcular",
         u"el tiempo exacto que el empleado estuvo fuera por motivo de un permiso.",
         u"Posible solución: Indentificar el día del permiso y caturar la hora que hace falta."},
        {u"**** Permiso capturado en día de descanso o festivo",
         u"Este aviso lo envía el sistema debido a que podría tratarse de un error al capturarle un permiso",
         u"en un día que normalmente no se tiene asistencia.",
         u"Posible solución:  Identificar si realmente se trata de un error de captura y corregirlo en el ",
         u"menú Procesos\\Captura de permisos si se tratara de un permiso de día completo y en Proceso\\Captura",
         u"de incidencias si se tratara de un permiso parcial"},
        {u"**** Permiso parcial de más de 8 horas",
         u"Este error se muestra cuando se captura un permiso parcial con una duración de más de 8 horas de lo",
         u"que normalmente se trabaja.",
         u"Posible solución:  Identificar el  permiso  y  corregir en la captura de incidencias menú Procesos\\",
         u"Captura de incidencias"},
        {u"**** ASISTENCIA y BAJA el mismo día",
         u"Este aviso aparece cuando el empleado está dado de BAJA y tiene ASISTENCIA, lo cual puede tratarse ",
         u"de un error, por otra parte puede no ser un error ya que un empleado pudo haber laborado y después",
         u"ser dado de BAJA el mismo día",
         u"Posible solución:  Identificar el día de la semana que tiene ASISTENCIA y BAJA y corregir según sea ",
         u"necesario si es un error o no lo es."},
        {u"**** HORAS EXTRAS trabajadas y no AUTORIZADAS",
         u"Este aviso se envía cuando dentro del sistema se maneja la autorización de horas extras y para un ",
         u"empleado se tienen horas extras trabajadas y no autorizadas.",
         u"Posible solución: Identificar a los empleados que si se les va a pagar las horas extras laboradas y",
         u"capturarlas para que sí les sean pagadas."},
        {u"**** Más de una incidencia un mismo día",
         u"Este aviso se muestra cuando un empleado tiene más de una incidencia capturada el mismo día, lo",
         u"cual no está permitido.",
         u"Posible solución: Identificar cuál de las incidencia es la correcta y corregir la incidencia según",
         u"corresponda."},
        {u"**** No se tiene turno asignado para ese día",
         u"Este aviso indica que el sistema no encontró ningún turno asignado el día en que se registró, esto",
         u"no esta permitido debido a que el turno es necesario para evaluar si el empleado cumplió o no con las ",
         u"horas especificadas en el horario. ",
         u"Posible solución: Revisar el registro de movimientos en la columna de turno puede ser que el registro",
         u"haya sido editado si fue así, corregir."},
        {u"**** El empleado no tiene día de descanso asignado",
         u"Este aviso indica que el sistema no encontró ningún día de descanso asignado a los trabajadores",
         u"Posible solución: por favor verifique el catálogo de centro de costos, si es que maneja los turnos ",
         u"por centro de costos o el catálogo de empleados si es que maneja los turnos por empleado. "},
        {u"****  El empleado tiene permiso parcial sin checadas",
         u"Este aviso indica que el empleado tiene un permiso parcial, pero el empleado no tiene ninguna checada. ",
         u"Por lo tanto no se puede considerar como permiso parcial. Estos permisos se dan cuando en un día laborado ",
         u"el empleado tiene que ausentarse unas horas. Pero en este caso no fue a trabajar y el permiso no aplica."},
        {u"****  El empleado tiene faltas por retardo",
         u"Este aviso indica que el sistema maneja faltas por retardo y en estos casos encontró empleados con faltas",
         u"por contar con los retardos necesarios para generar la falta.",
         u"Revisar la configuración de Generación de Prenómina en la pestaña Especiales."},
        {u"****  La regla de prenómina no aplicó para los siguientes trabajadores:",
         u"Revisar la configuración de la regla de Prenómina en el menú Catálogos >> Catálogo de reglas de prenómina"},
        {u"****  El empleado tiene más de 3 faltas en el periodo",
         u"Revisar si el empleado está dado de baja. ",
         u"No se consideran las faltas por sanción configuradas como tal en Parámetros del sistema, Conceptos."},
        {u"****  El empleado No cumple con la antigüedad requerida para vacaciones",
         u"Revisar antiguedad efectiva.                                                    AA QQ"},
    };
    return t;
}

} // namespace avisoslista

// Gives the instruction lines of a kind, heading first, as a fresh list; a kind without
// instructions gives an empty one, so callers can loop over the result without a test.
QStringList textoIndicaciones(int tipo)
{
    QStringList l;
    // Guards the index: kind 0 would become a huge size_t after the subtraction, and
    // kAvisoPremioRechazado (23) would point past the 22 entries.
    if (tipo < 1 || tipo > avisoslista::kTiposConIndicaciones) return l;
    // No length is passed, so fromUtf16 reads up to the terminating zero of each literal.
    for (const char16_t* s : avisoslista::indicaciones()[size_t(tipo - 1)]) l << QString::fromUtf16(s);
    return l;
}

void ErrorIndicaciones(sPrinter& p, int tipo)
{
    const QStringList l = textoIndicaciones(tipo);
    for (int i = 0; i < l.size(); ++i) {
        // Only the heading of kind 13 is set apart. The same flag governs the call before and the
        // call after the line, so the two styles stay paired and the rest of the text is printed
        // in the second.
        const bool estilo = i == 0 && tipo == avisoslista::kTipoConEstilo;
        if (estilo) p.Estilo(11);
        p.ImprimeRenglon(l[i]);
        if (estilo) p.Estilo(12);
    }
}

// Prints the rejected prizes one per line, with their total. They have no instructions and lie
// outside the range of the selectable kinds, so they need this pass of their own.
void ImprimeBonosRechazados(sPrinter& p, const AvisosPrenomina& avisos)
{
    int cuenta = 0;
    for (const ErrorPrenomina& a : avisos.deTipo(kAvisoPremioRechazado)) {
        // An undated warning splits into three pieces (number, name, text) and a dated one into
        // four. A bar inside a name or message would shift the pieces after it, so those texts
        // must be free of bars.
        const QStringList partes = a.Texto.split(QLatin1Char('|'));
        p.Imprime(partes.value(0), 9, 1);
        p.Imprime(partes.value(1), 33, 11);
        p.Imprime(QString());
        p.Imprime(QString());
        // These texts may be laid out 95 characters wide when undated, hence the larger figure
        // than the 50 used for the ordinary kinds.
        p.Imprime(partes.value(2), 90, 46);
        if (partes.size() >= 4) p.Imprime(partes.value(3), 12, 105);
        p.SaltoLinea();
        ++cuenta;
    }
    // Without rejected prizes the report gets neither a total of zero nor extra blank lines.
    if (cuenta == 0) return;
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total premios rechazados :") + QString::number(cuenta), -1, 3);
    p.SaltoLinea();
}

// Wraps a comment into lines of at most 30 characters, breaking after a blank where it can. It
// leaves the last line open, so ending it is up to the caller, and a text that is empty or all
// blanks prints nothing.
void ImprimeComentario(sPrinter& p, const QString& texto)
{
    constexpr int kAncho = 30;
    // Trimming first means the text ends in a visible character, so the last piece cannot be
    // empty.
    const QString t = texto.trimmed();
    int inicio = 0;
    bool primera = true;
    while (inicio < t.size()) {
        int largo = std::min<int>(kAncho, int(t.size()) - inicio);
        // A remainder of 30 or fewer is printed whole, without looking for a blank. With 40
        // characters and the last blank of the first 30 at offset 26, the first piece takes 27 and
        // the other 13 follow on the next line.
        if (inicio + largo < t.size()) {
            // Not the last piece: it ends after its last blank, when it has one.
            const int blanco = t.mid(inicio, largo).lastIndexOf(QLatin1Char(' '));
            // Without a blank the piece stays at the full 30, so a word of 35 letters is split
            // into 30 and 5. Adding 1 takes the blank into this piece, which also keeps largo
            // above zero and the loop moving.
            if (blanco >= 0) largo = blanco + 1;
        }
        const QString pieza = t.mid(inicio, largo).trimmed();
        if (pieza.isEmpty()) break;
        // The break goes before each piece except the first, which therefore continues on the line
        // the caller is already on.
        if (!primera) p.SaltoLinea();
        p.Imprime(pieza, -1, 112);
        primera = false;
        // Advances by the untrimmed length. Using the size of pieza would leave out the blanks
        // just trimmed and read part of the text twice.
        inicio += largo;
    }
}

// Writes the whole list into a report already started by the caller. The result tells whether
// there were warnings at all, not whether a selected kind was printed: with every kind switched
// off, the heading still comes out and the answer is true.
bool ImprimeListaErrores(sPrinter& p, const AvisosPrenomina& avisos, const std::function<bool(int)>& seleccionado)
{
    // Tested before the printer is touched, so an empty list does not leave a page with nothing
    // but a heading.
    if (avisos.avisos().empty()) return false;
    p.NuevaPagina();
    for (int linea = 1; linea <= 3; ++linea) p.PiePagina(QStringLiteral(" "), linea);
    p.NuevaSeccion();
    p.FechaEncabezado(QStringLiteral("LISTA DE ERRORES POR VERIFICAR"));
    p.SaltoLinea();
    for (int tipo = 1; tipo <= avisoslista::kTiposConIndicaciones; ++tipo) {
        // An empty function means that all kinds are wanted; it has to be tested first, because
        // calling it would throw.
        if (seleccionado && !seleccionado(tipo)) continue;
        const std::vector<ErrorPrenomina> lista = avisos.deTipo(tipo);
        // Kinds without warnings are passed over here, before their instructions or a new page
        // could be printed.
        if (lista.empty()) continue;
        // The page changes before the instructions, so that they stay together with the lines they
        // explain.
        if (tipo == avisoslista::kTipoEnHojaNueva) p.NuevaPagina();
        ErrorIndicaciones(p, tipo);
        p.SaltoLinea();
        for (const ErrorPrenomina& a : lista) {
            const QStringList partes = a.Texto.split(QLatin1Char('|'));
            // The first piece is the 9-character number and the blank before the bar, 10 in all;
            // the name comes with a blank before it and, in undated lines, another after it.
            p.Imprime(partes.value(0), 10, 3);
            p.Imprime(partes.value(1), 40, 12);
            p.Imprime(partes.value(2), 50, 55);
            // The date piece exists only when the warning was added with a date.
            if (partes.size() >= 4) p.Imprime(partes.value(3), 12, 105);
            p.SaltoLinea();
        }
        p.SaltoLinea();
        // Counts the warnings of this kind alone; the report has no grand total.
        p.Imprime(QStringLiteral("Errores encontrados  :") + QString::number(lista.size()), -1, 3);
        p.SaltoLinea();
    }
    // Not subject to the selection: the loop stops at 22, so kind 23 is printed whenever there is
    // one.
    ImprimeBonosRechazados(p, avisos);
    p.SaltoLinea();
    return true;
}

// Produces the same list without a caller's printer, using one that lives only for this call.
// False can mean that there was nothing to list or be the answer of the save itself, so a caller
// who must tell them apart has to look at the warnings first.
bool GuardaListaErroresPDF(const AvisosPrenomina& avisos, const std::function<bool(int)>& seleccionado, const QString& ruta,
                           const QString& empresa)
{
    // Repeats the test of ImprimeListaErrores because here it must come before the report is
    // started; with no warnings, no save to ruta is attempted. It also makes the result of the
    // later call known, so that one is not looked at.
    if (avisos.avisos().empty()) return false;
    sPrinter p;
    // The mode is chosen before the report starts, and the report is finished before it is saved;
    // keep this order when adding steps.
    p.ModoArchivo();
    p.IniciaReporte();
    if (!empresa.isEmpty()) p.Empresa(empresa);
    ImprimeListaErrores(p, avisos, seleccionado);
    p.TerminaReporte();
    return p.GuardarPDF(ruta);
}

} // namespace kv::payroll
