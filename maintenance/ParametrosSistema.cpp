/*
 * Keeps the catalogue of company-wide settings and carries each value through its forms: the text
 * stored, the value a box shows and the text to store again. The catalogue is built on first use
 * and then only read. A value travels from Guardado through AControl to the box, Cambio tells
 * whether it was altered, and AGuardar gives the text that Grabar writes. Grabar converts nothing
 * itself, so it needs ids from the catalogue and values already in stored form. The table named in
 * each setting decides both where it is read and which writer it goes to.
 */
#include "maintenance/ParametrosSistema.h"

#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"

#include <QTime>

namespace kv::maintenance::parametros {

namespace {
using RutinasAsistencia::dval;

// The table keeps its default, so every concept built here is read from and written to the company
// settings. An edition of -1 leaves it visible everywhere; 12, as ICHEXTRASF has, limits it to
// that edition.
Parametro concepto(const char* id, const char* caption, int columna, int edicion = -1)
{
    Parametro p;
    p.id = QString::fromLatin1(id);
    p.tipo = Tipo::Concepto;
    p.pestana = kConceptos;
    p.caption = QString::fromUtf8(caption);
    p.columna = columna;
    p.edicion = edicion;
    return p;
}

// Captions go through UTF-8 because they carry accents; the ids are plain ASCII. Fields it takes
// no argument for, such as edicion, filtro and siVacio, keep their defaults, so a setting that
// needs them is held in a variable and completed before it joins the list.
Parametro de(const char* id, Tipo tipo, const QString& pestana, const char* caption, int columna = 0, int largo = 0,
             Tabla tabla = Tabla::Empresa)
{
    Parametro p;
    p.id = QString::fromLatin1(id);
    p.tabla = tabla;
    p.tipo = tipo;
    p.pestana = pestana;
    p.caption = QString::fromUtf8(caption);
    p.columna = columna;
    p.largo = largo;
    return p;
}

// The si value also decides how encendido reads the stored text: with "1" several spellings count
// as on, with another value only that value does. Such a value must be upper case, because the
// stored text is raised to upper case before it is compared.
Parametro casilla(const char* id, const QString& pestana, const char* caption, int columna = 0, const char* si = "1",
                  const char* no = "0", Tabla tabla = Tabla::Empresa)
{
    Parametro p = de(id, Tipo::Casilla, pestana, caption, columna, 0, tabla);
    p.si = QString::fromLatin1(si);
    p.no = QString::fromLatin1(no);
    return p;
}

// Each pair is the item's text and its stored value. The values must be digits or upper case,
// since AControl raises the stored text to upper case and a lower-case value would never match it.
Parametro lista(const char* id, const QString& pestana, const char* caption, std::initializer_list<std::pair<const char*, const char*>> items,
                int columna = 0)
{
    Parametro p = de(id, Tipo::Lista, pestana, caption, columna);
    for (const auto& [texto, valor] : items) p.opciones.append({QString::fromUtf8(texto), QString::fromLatin1(valor)});
    return p;
}

// The longest text a settings row keeps.
constexpr int kLargoValor = 250;

// Buscar goes by id alone, so an id may appear only once here, even across the two tables: a
// second entry with the same id could never be found.
QList<Parametro> todos()
{
    QList<Parametro> l;
    // The payroll year that rotations, periods and the year opening start from.
    l << de("IP_ANIO", Tipo::Entero, kGeneral, "Año de proceso:", 0, 4);

    // The concepts of the pre-payroll: days and absences, sevenths, incapacities and vacations,
    // overtime. Each holds a payroll concept number; 0 or none switches its rows off.
    l << concepto("ICDIASLAB", "Días laborados ", 0) << concepto("ICFALTAS", "Faltas ", 0)
      << concepto("IC_DASIST", "Días con asistencia", 0) << concepto("ICPRIMADOM", "Prima dominical ", 0)
      << concepto("ICDESLAB", "Descansos laborados", 0) << concepto("ICDOM_LAB", "Domingos laborados", 0)
      << concepto("ICFEST_LAB", "Días festivos laborados", 0) << concepto("ICFEST_PAG", "Dias festivos pagados", 0)
      << concepto("CPER_SGOSE", "Permiso sin goce", 0) << concepto("CPER_CGOSE", "Permiso con goce", 0)
      << concepto("CSANCION", "Falta por sanción", 0) << concepto("ICRETMAYOR", "Retardo mayor", 0)
      << concepto("ICCOMEDOR", "Consumo", 0) << concepto("ICCOMEDORAD", "Comedor adicional", 0);
    l << concepto("DIAS_SEP", "Séptimo días laborados", 1) << concepto("FALTAS_SEP", "Séptimo faltas", 1)
      << concepto("INC_SEPMAT", "Séptimo Inc. por maternidad", 1) << concepto("INC_SEPRIE", "Séptimo Inc. por riesgo de trab.", 1)
      << concepto("INC_SEPEN3", "Séptimo Inc. enf. gral. 1-3 días", 1) << concepto("INC_SEPEN4", "Séptimo Inc. enf gral. 4-> días", 1)
      << concepto("INC_SEPINT", "Séptimo Inc. interna", 1) << concepto("PERSG_SEP", "Séptimo Permiso sin goce", 1)
      << concepto("PERCG_SEP", "Séptimo Permiso con goce", 1) << concepto("SAN_SEP", "Séptimo Sanción", 1)
      << concepto("C7MOVAC", "Séptimo Vacaciones ", 1);
    l << concepto("ICMATER", "Inc. por maternidad", 2) << concepto("ICRIESGO", "Inc. por acc de trabajo", 2)
      << concepto("ICENFER3", "Inc. enf. gral. 1-3 días.", 2) << concepto("ICENFER4", "Inc. enf gral. 4-> días.", 2)
      << concepto("ICACCTRY", "Inc. por acc de trayecto", 2) << concepto("ICENFPRF", "Inc. por enf. profesional", 2)
      << concepto("ICINTER", "Inc. interna", 2) << concepto("CVACACION", "Vacaciones", 2)
      << concepto("CPRIMA_VAC", "Prima vacacional", 2) << concepto("CVAC1", "Concepto Vacaciones opción 1", 2)
      << concepto("CVAC2", "Concepto Vacaciones opción 2", 2) << concepto("CVAC3", "Concepto Vacaciones opción 3", 2)
      << concepto("RVAC_DISF", "Vacaciones Disfrutadas", 2) << concepto("RVAC_PAGA", "Vacaciones Pagadas", 2);
    // Overtime: its concept, the concepts of two shift filters and two weekday filters, and
    // which filter wins. The fixed weekly overtime is edition 12's.
    l << concepto("ICHEXTRAS", "Horas extras ", 3) << concepto("ICHEXTRASF", "Horas extras fijas:", 3, 12)
      << concepto("HEXTRASPT1", "Por turno", 3) << de("HEFILTROT1", Tipo::Seleccion, kConceptos, "Filtro por turno 1", 3, 100)
      << concepto("HEXTRASPT2", "Por turno", 3) << de("HEFILTROT2", Tipo::Seleccion, kConceptos, "Filtro por turno 2", 3, 100)
      << concepto("HEXTRASPD1", "Por día de la semana", 3)
      << de("HEFILTROD1", Tipo::Seleccion, kConceptos, "Filtro por día de la semana 1", 3, 100)
      << concepto("HEXTRASPD2", "Por día de la semana", 3)
      << de("HEFILTROD2", Tipo::Seleccion, kConceptos, "Filtro por día de la semana 2", 3, 100)
      << casilla("HEPRIORI1", kConceptos, "Prioridad", 3);

    // How the pre-payroll counts days, overtime and incidences.
    l << lista("DIAS_CFG", kPrenomina, "Pago de días trabajados:",
               {{"Pagar el día completo", "C"}, {"Pagar proporcional a días trabajados", "P"}})
      << lista("DIAS_INCOM", kPrenomina, "Días con checadas incompletas ( faltan checadas en el día )",
               {{"Pagar el día completo", "P"},
                {"Pagar el día completo sólo si registró su entrada", "S"},
                {"No pagar el día y enviar una falta", "N"}})
      << lista("HEXT_CFG", kPrenomina, "Calcular horas extras a parti de:",
               {{"Hora de salida indicada en el turno a hora de salida real", "S"},
                {"Horas trabajadas reales menos las horas de trabajo indicadas en el turno", "T"},
                {"Horas trabajadas reales menos las horas de trabajo indicadas en el turno, sin considerar llegadas temprano", "E"}})
      << casilla("RESTAMIN_COM", kPrenomina, "Restar 90 minutos si checó salida a comer o 45 minutos si no checó salida a comer")
      << de("IPSUMARHE", Tipo::Entero, kPrenomina, "Considerar horas extras a partir de:", 0, 4)
      << de("MIN_DES", Tipo::Entero, kPrenomina, "Pagar prop. el día trabajado después de:", 0, 4)
      << de("ICCOSTOCOM", Tipo::Importe, kPrenomina, "Costo por consumo", 0, 7);
    // DES_CFG differs from the other checks of this group: it is on only when its text is D, so a
    // stored 1 reads as off there and as on in the rest.
    l << casilla("PRIMADOHRS", kPrenomina, "Enviar prima dominical en horas")
      << casilla("PRIMANODOM", kPrenomina, "Pagar prima si el descanso No es Domingo")
      << casilla("DES_AUTORIZA", kPrenomina, "Descanso laborado requiere autorización")
      << casilla("FES_AUTORIZA", kPrenomina, "Festivo laborado requiere autorización")
      << casilla("DES_CFG", kPrenomina, "Horas extras en descansos laborados.", 0, "D", "0")
      << casilla("DES_UNIHRS", kPrenomina, "Mandar descansos laborados en unidades de horas.")
      << casilla("DES_FEST2", kPrenomina, "Agregar festivo pagado aunque sea laborado")
      << casilla("ID_DIASX2", kPrenomina, "No pagar doble cuando se trabaje en un día de descanso y que sea festivo.")
      << casilla("PER_DESCAN", kPrenomina, "Enviar a prenómina los permisos en días de descanso")
      << casilla("CINC_CAMB", kPrenomina, "Hacer cambio de concepto en días > a 3");
    // With siVacio a company that never stored this setting sees the box ticked. Leaving it ticked
    // is no change for Cambio, since both sides give "1"; unticking it stores "0", which is not
    // empty and so reads as off from then on.
    Parametro incapacidades = casilla("INC_CAP", kPrenomina, "Enviar incapacidades en prenómina");
    incapacidades.siVacio = true;
    l << incapacidades;

    l << de("IP_ANIOVAC", Tipo::Entero, kVacaciones, "Año de proceso vacaciones:", 0, 4)
      << casilla("IV_PVACCOM", kVacaciones, "Pagar vacaciones completas") << casilla("IV_PAGPRIM", kVacaciones, "Pagar prima vacacional")
      << casilla("VACROLES", kVacaciones, "Utilizar rol de vacaciones");

    // The workstations that read cards, the rest-day programming, and the canteen's meal windows,
    // each from one time to the other on its line.
    Parametro incidencia = de("CIPREDET", Tipo::Incidencia, kRelojChecador, "Concepto de incidencia predeterminado");
    // ERFOTOS is the one setting of this tab kept in REGISTRO, so it names its table. Its length
    // is the same limit Grabar checks.
    l << de("ERFOTOS", Tipo::Carpeta, kRelojChecador, "Directorio de fotografías del empleado", 0, kLargoValor, Tabla::Registro)
      << incidencia << de("ETANTICIP", Tipo::Entero, kRelojChecador, "Margen de checada anticipada", 0, 4)
      << casilla("TURNOENDESC", kRelojChecador, "Pedir turno en días de descanso variables.")
      << casilla("TNOENDCERO", kRelojChecador, "Permitir turno vacio para configurar turno variable")
      << lista("BATCH_CAM", kRelojChecador, "Identificación del empleado al checar:",
               {{"Número del empleado + Número de tarjeta", "0"},
                {"Número tarjeta", "1"},
                {"Numero de empleado + Huella digital", "2"},
                {"Enter + Huella digital", "3"}});
    // Columns 1 and 2 put the start and the end of a meal on one line. The times are stored as
    // numbers: a window from 07:30 to 09:00 is kept as 730 and 900.
    l << de("DES_INI", Tipo::Hora, kRelojChecador, "Desayuno:    desde las", 1) << de("DES_FIN", Tipo::Hora, kRelojChecador, "Hasta las", 2)
      << de("COM_INI", Tipo::Hora, kRelojChecador, "Comida :       desde las", 1)
      << de("COM_FIN", Tipo::Hora, kRelojChecador, "Hasta las", 2)
      << de("CEN_INI", Tipo::Hora, kRelojChecador, "Cena:           desde las", 1)
      << de("CEN_FIN", Tipo::Hora, kRelojChecador, "Hasta las", 2)
      << casilla("PER_COMSE", kRelojChecador, "Permitir checar comedor sin entrada registrada.", 1, "S", "N");

    // The files the collection writes: the copy of every punch read and, in edition 12, the
    // customer's own punch file.
    Parametro respaldo = de("FILE_OUT", Tipo::Archivo, kRespaldos, "Ruta archivo respaldo checadas", 0, kLargoValor, Tabla::Registro);
    respaldo.filtro = QStringLiteral("Archivo de texto (*.txt)|*.txt");
    Parametro externo = de("FILEMORVANE", Tipo::Archivo, kRespaldos, "Ruta para el archivo externo", 0, kLargoValor, Tabla::Registro);
    externo.filtro = respaldo.filtro;
    // Only Visible looks at the edition. In other editions this setting is still in the list and
    // Buscar still finds it, so code that walks the list has to ask Visible before offering it.
    externo.edicion = 12;
    l << respaldo << externo;

    l << de("URL_KIOSKO", Tipo::Texto, kKiosko, "URL del Kiosko Web Paylorn ", 0, kLargoValor, Tabla::Registro)
      << de("NOM_EMP", Tipo::Texto, kKiosko, "Nombre empresa", 0, 50, Tabla::Registro)
      << casilla("URL_KSSL", kKiosko, "Usar SSL", 0, "1", "0", Tabla::Registro)
      << casilla("URL_CREAUSU", kKiosko, "Crear usuario y establecer la CURP como contraseña", 0, "1", "0", Tabla::Registro);
    return l;
}

// "0730", "730", a time: hours × 100 + minutes; 0 for none.
int horaEntera(const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime) {
        const QTime t = v.toTime();
        return t.isValid() ? t.hour() * 100 + t.minute() : 0;
    }
    return int(RutinasAsistencia::lVal(v.toString()));
}

// Tells whether a stored text means a ticked box. Blank text is decided by the setting's siVacio
// before any spelling is looked at.
bool encendido(const Parametro& p, const QString& guardado)
{
    const QString t = guardado.trimmed().toUpper();
    if (t.isEmpty()) return p.siVacio;
    // For a check stored as "1", texts such as "SI", "T", "TRUE" or a number other than 0 are on
    // as well. Once the clerk changes the box, AGuardar writes the plain si or no value.
    if (p.si == QLatin1String("1"))
        return t.startsWith(QLatin1Char('S')) || t == QLatin1String("T") || t == QLatin1String("TRUE") || dval(t) != 0;
    return t == p.si;
}
} // namespace

const QStringList& Pestanas()
{
    static const QStringList p{kConceptos, kPrenomina, kVacaciones, kRelojChecador, kRespaldos, kKiosko};
    return p;
}

const QList<Parametro>& Todos()
{
    // Built once and never altered afterwards, which keeps the pointers Buscar hands out valid
    // while the program runs.
    static const QList<Parametro> l = todos();
    return l;
}

// Ignores case and blanks around the id asked for. An unknown id gives null, so the result must be
// tested before use.
const Parametro* Buscar(const QString& id)
{
    for (const Parametro& p : Todos())
        if (p.id.compare(id.trimmed(), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// Any negative edition means no limit; otherwise the number must equal that of the open company
// exactly.
bool Visible(const Parametro& p)
{
    return p.edicion < 0 || Insta::swEmpresa == p.edicion;
}

QString Guardado(const Parametro& p)
{
    return (p.tabla == Tabla::Registro ? RutinasAsistencia::RegisterGet(p.id) : ConfigEmpresa().VALOR(p.id)).trimmed();
}

// The type inside the QVariant follows the kind: int, double, QTime, bool or QString. AGuardar
// expects the same type back for the same kind.
QVariant AControl(const Parametro& p, const QString& guardado)
{
    const QString t = guardado.trimmed();
    switch (p.tipo) {
    case Tipo::Concepto:
    case Tipo::Incidencia:
    case Tipo::Entero: return int(RutinasAsistencia::lVal(t));
    case Tipo::Importe: return dval(t);
    case Tipo::Hora: {
        // The number is split by hundreds: 1330 becomes 13 and 30, so 13:30. With 1275 the minutes
        // would be 75, which is no valid time, and the box is left empty, as it is for 0.
        const int h = horaEntera(t);
        const QTime hora(h / 100, h % 100);
        return h > 0 && hora.isValid() ? QVariant(hora) : QVariant(QString());
    }
    case Tipo::Casilla: return encendido(p, t);
    case Tipo::Lista: return t.toUpper();
    case Tipo::Texto:
    case Tipo::Seleccion:
    case Tipo::Archivo:
    case Tipo::Carpeta: break;
    }
    return t;
}

QString AGuardar(const Parametro& p, const QVariant& control)
{
    switch (p.tipo) {
    case Tipo::Concepto:
    case Tipo::Incidencia:
    // The cast drops any fraction, so 12.9 is stored as 12.
    case Tipo::Entero: return QString::number(qint64(dval(control.toString())));
    // The 'g' format leaves no trailing zeros, so 12.50 is stored as 12.5, and QString::number
    // writes a decimal point whatever the system's locale.
    case Tipo::Importe: return QString::number(RutinasAsistencia::FNredo2(dval(control.toString())), 'g', 15);
    case Tipo::Hora: return QString::number(horaEntera(control));
    case Tipo::Casilla: return control.toBool() ? p.si : p.no;
    case Tipo::Lista:
    case Tipo::Texto:
    case Tipo::Seleccion:
    case Tipo::Archivo:
    case Tipo::Carpeta: break;
    }
    return control.toString().trimmed();
}

// The shown text makes the full round trip through AControl and AGuardar before the comparison, so
// a mere difference of spelling is no change: "0730" in the store and 07:30 in the box both come
// out as 730. Comparing with the raw text would rewrite settings the clerk never touched.
bool Cambio(const Parametro& p, const QVariant& control, const QString& mostrado)
{
    return AGuardar(p, control) != AGuardar(p, AControl(p, mostrado));
}

bool Grabar(const QList<QPair<QString, QString>>& valores, QString* fallido)
{
    // A settings row keeps 250 characters: a longer value is refused whole, before anything is
    // written, never cut.
    for (const auto& [id, valor] : valores) {
        // An unknown id passes this check and is refused later, inside the transaction. The length
        // counts QString characters: 250 are accepted, 251 are not.
        const Parametro* p = Buscar(id);
        if (p && valor.size() > kLargoValor) {
            // Several captions end in blanks for the screen, hence the trim. The message comes
            // before the transaction is opened, so nothing stays locked while it waits for an
            // answer.
            kv::MsgBox(QStringLiteral("\"%1\" tiene más de %2 caracteres y no se puede guardar.").arg(p->caption.trimmed()).arg(kLargoValor),
                       kv::vbExclamation, kTitulo);
            if (fallido) *fallido = id;
            return false;
        }
    }
    // With nothing to write there is no transaction and no notice of a change, and the save counts
    // as done.
    if (valores.isEmpty()) return true;
    // One save, all or nothing: a setting that cannot be written leaves none of the others.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const auto& [id, valor] : valores) {
            const Parametro* p = Buscar(id);
            // An id missing from the catalogue fails like a write that went wrong and ends the
            // loop. The write uses the catalogue's spelling of the id, while fallido gets the
            // caller's.
            if (!p || !(p->tabla == Tabla::Registro ? RutinasAsistencia::RegisterPut(p->id, valor) : ConfigEmpresa().Grabar(p->id, valor))) {
                if (fallido) *fallido = id;
                return false;
            }
        }
        return true;
    });
    // Announced only after the transaction has succeeded, so nobody is told to reload values that
    // were undone.
    if (ok) ConfigEmpresa().Modificado();
    return ok;
}

} // namespace kv::maintenance::parametros
