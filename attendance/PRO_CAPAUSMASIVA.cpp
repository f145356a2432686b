/*
 * Runs one incidence, or a deletion, over many employees and a range of dates from a modal dialog.
 * The selection boxes go to RolMasiva, which returns the employees that FillGrid lists in the
 * grid; procesar then reads the numbers back from that grid, checks the boxes, asks for
 * confirmation and hands the work to Incidencias. The grid is the only link between the two steps,
 * so a filter changed after the list was generated has no effect until it is generated again. The
 * concept cache is loaded in the constructor and serves both the concept box and the run.
 */
#include "attendance/PRO_CAPAUSMASIVA.h"

#include "attendance/Incidencias.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "engine/VentanaMasiva.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/RolMasiva.h"

#include <QApplication>
#include <QLocale>

namespace {
const QString kMasivaTitulo = QStringLiteral("Captura masiva de incidencias");

// Gives the hour as one number, hours times 100 plus minutes, or nothing when the box is empty or
// unreadable. 08:30 becomes 8 * 100 + 30 = 830.
std::optional<int> masivaHora(nText* t)
{
    // Without the colon, a box that holds a bare separator counts as empty.
    const QString s = t->Text().toString().remove(QLatin1Char(':')).trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (const QTime h = t->Text().toTime(); h.isValid()) return h.hour() * 100 + h.minute();
    // Text that is no valid time is still accepted as plain digits, so 830 typed without a colon
    // also gives 830.
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

PRO_CAPAUSMASIVA::PRO_CAPAUSMASIVA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_CAPAUSMASIVA"));
    setWindowTitle(kMasivaTitulo);
    setModal(true);
    ui::Constructor b(this);
    const bool zelta = Insta::swEmpresa == Insta::kEdicionZeltamora;
    lblCaption = b.etiqueta(this, {"lblCaption", kMasivaTitulo, 120, 420, 9000});

    auto* rango = b.marco(this, {"Frame1", "Rango de fechas", 120, 800, 5400, 3300, frCaptionLine});
    // The indexes do not follow the screen: 2 is the first date, 1 the last date, 0 the start hour
    // and 3 the end hour. FillGrid and procesar read the boxes by these numbers.
    ntext1[2] = b.texto(rango, {"ntext1(2)", nText::fecha, "Fecha     del", 1100, 100, 360, 2500});
    ntext1[1] = b.texto(rango, {"ntext1(1)", nText::fecha, "al", 400, 2700, 360, 2500});
    ntext1[0] = b.texto(rango, {"ntext1(0)", nText::hora, "Inicio", 1100, 100, 720, 2000});
    ntext1[3] = b.texto(rango, {"ntext1(3)", nText::hora, "Fin", 400, 2700, 720, 1600});
    ntext2 = b.texto(rango, {"ntext2", nText::Catalogos, "Incidencia", 1100, 100, 1080, 2000});
    ntext2->setCatalogo(QStringLiteral("MOVIMIENTOS"));
    nLabel1 = b.etiqueta(rango, {"nLabel1", "", 2200, 1110, 3100});
    nText3 = b.texto(rango, {"nText3", nText::ComboList, "Indicaciones", 1100, 100, 1440, 4600});
    nText4 = b.texto(rango, {"nText4", nText::Alfabetico, zelta ? "Observaciones" : "Comentario", 1100, 100, 1800, 5200, 100});
    nText5 = b.texto(rango, {"nText5", nText::Alfabetico, zelta ? "Oficio" : "Comentario", 1100, 100, 2160, 5200, 100});
    nCheck1 = b.casilla(rango, {"nCheck1", "Reemplazar movimientos", 100, 2550, 2400});
    nCheck2 = b.casilla(rango, {"nCheck2", "Sólo borrar permisos especiales", 2600, 2550, 2900});

    auto* sel = b.marco(this, {"Frame2", "Selección", 5760, 800, 3840, 3300, frCaptionLine});
    const char* captions[] = {"Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :", "Turno :", "Puesto :"};
    // Boxes 0 to 6 must keep the order of the campos array in FillGrid, which pairs them by index.
    // Each sits 360 below the one before, so the group box created next lands at 360 + 7 * 360 =
    // 2880. Entries 7 to 12 of stxt are not created.
    for (int i = 0; i < 7; ++i)
        stxt[size_t(i)] = b.texto(sel, {QStringLiteral("stxt(%1)").arg(i), nText::Seleccion, QString::fromUtf8(captions[i]), 1500, 100,
                                        360 + i * 360, 3640});
    stxt[13] = b.texto(sel, {"stxt(13)", nText::Catalogos, "Agrupador", 1500, 100, 360 + 7 * 360, 2500});
    stxt[13]->setCatalogo(QStringLiteral("AGRUPADORES"));
    nButton1[0] = b.boton(this, {"nButton1(0)", "Generar lista", 120, 4200, 1800});

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 4650, 9480, 2800,
                       {{"Clave", 60, 1}, {"Nombre", 300}, {"Turno", 50}, {"ccto", 0}, {"dep", 50, 1}});
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setRows(0);
    b.etiqueta(this, {"nLabel2", "Registros", 120, 7550, 1000});
    lblRegs = b.etiqueta(this, {"lblRegs", "", 1150, 7550, 1200});
    nButton1[1] = b.boton(this, {"nButton1(1)", "Procesar", 6500, 7500, 1500});
    nButton1[2] = b.boton(this, {"nButton1(2)", "Cerrar", 8100, 7500, 1500});
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, lblCaption);

    // The last argument is the code that FillGrid and procesar get back through ItemData; they
    // compare or pass on that code and not the caption.
    nText3->AddItem(QStringLiteral("Sólo empleados que checaron"), QVariant(), 1);
    nText3->AddItem(QStringLiteral("Sólo empleados que NO checaron"), QVariant(), 2);
    nText3->AddItem(QStringLiteral("TODOS "), QVariant(), 3);
    nText3->setListIndex(3); // items count from 1: "TODOS "
    // Both dates are set before the handlers below are connected, so loading the defaults raises
    // no warning.
    ntext1[2]->setText(QDate::currentDate());
    ntext1[1]->setText(QDate::currentDate());
    m_cache.Leer();

    // The cancel flag is left alone, so the box keeps the date after the warning and the user can
    // go on to correct the other end of the range.
    connect(ntext1[1], &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toDate().isValid() && v.toDate() < ntext1[2]->Text().toDate())
            kv::MsgBox(QStringLiteral("La fecha final no puede ser menor a la fecha inicial."), kv::vbExclamation);
    });
    connect(ntext1[2], &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toDate().isValid() && v.toDate() > ntext1[1]->Text().toDate())
            kv::MsgBox(QStringLiteral("La fecha inicial no puede ser mayor a la fecha final."), kv::vbExclamation);
    });
    // A deletion needs no concept, and procesar skips the concept and hour checks in that branch.
    connect(nCheck2, &nCheck::Click, this, [this] { ntext2->setEnabled(!nCheck2->Value()); });
    connect(ntext2, &nText::Validar, this, [this](QVariant& v, bool&) {
        if (!m_cache.Buscar(v.toInt())) return;
        nLabel1->setCaption(m_cache.Nombre);
        // Kinds up to 3 take hours; a kind of 4 closes both hour boxes. procesar looks at that
        // enabled state to decide whether the hours are required.
        const bool tiempos = m_cache.TIPOMOV <= 3;
        ntext1[0]->setEnabled(tiempos);
        ntext1[3]->setEnabled(tiempos);
    });
    connect(nButton1[0], &nButton::Click, this, &PRO_CAPAUSMASIVA::FillGrid);
    // The dialog closes only after a run that succeeded; a failed check, a "no" or a failed run
    // leaves it open with its list.
    connect(nButton1[1], &nButton::Click, this, [this] {
        if (procesar()) accept();
    });
    connect(nButton1[2], &nButton::Click, this, &QDialog::reject);
}

void PRO_CAPAUSMASIVA::FillGrid()
{
    RolMasiva::Filtros f;
    QString* campos[] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *campos[i] = stxt[size_t(i)]->Text().toString();
    f.agrupador = stxt[13]->Text().toInt();
    bool ok = true;
    const QList<RolMasiva::Empleado> lista = RolMasiva::FillGrid(f, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    // The filters are written back to their boxes, so the user sees them in the form RolMasiva
    // left them.
    for (int i = 0; i < 7; ++i) stxt[size_t(i)]->setText(*campos[i]);
    const int eleccion = nText3->ItemData(nText3->ListIndex()).toInt();
    const QDate ini = ntext1[2]->Text().toDate(), fin = ntext1[1]->Text().toDate();
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    long n = 0;
    for (const RolMasiva::Empleado& e : lista) {
        // The third choice keeps the whole list and looks up no days at all.
        if (eleccion == 1 || eleccion == 2) {
            // The first date that decides: a day with punches (1) or one without (2).
            bool entra = false;
            // With choice 2 and punches on the first and third of three days, day one gives true
            // == false and the search goes on; day two gives false == false, so the employee
            // enters and day three is not read. An invalid first date, or one after the last, lets
            // nobody in.
            for (QDate d = ini; d.isValid() && d <= fin && !entra; d = d.addDays(1))
                entra = Incidencias::tieneMovtos(e.ntrab, d) == (eleccion == 1);
            if (!entra) continue;
        }
        nGrid1->setRows(++n);
        nGrid1->setTextMatrix(n, 1, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(n, 2, e.nombre);
        nGrid1->setTextMatrix(n, 4, e.ccto);
        nGrid1->setTextMatrix(n, 5, e.dep);
    }
    nGrid1->setRows(n);
    nGrid1->setReDraw(true);
    // The English locale groups the thousands with a comma, so 1250 shows as 1,250; an empty list
    // shows no figure.
    lblRegs->setCaption(n == 0 ? QString() : QLocale(QLocale::English).toString(qlonglong(n)));
}

// Reads column 1 in grid order and drops rows whose number is not above zero.
QList<long> PRO_CAPAUSMASIVA::empleados() const
{
    QList<long> l;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (const long e = nGrid1->TextMatrix(r, 1).toLongLong(); e > 0) l << e;
    return l;
}

bool PRO_CAPAUSMASIVA::procesar()
{
    Incidencias::Masiva p;
    const QList<long> lista = empleados();
    p.soloBorrar = nCheck2->Value();
    p.reemplazar = nCheck1->Value();
    p.ini = ntext1[2]->Text().toDate();
    p.fin = ntext1[1]->Text().toDate();
    p.eleccion = nText3->ItemData(nText3->ListIndex()).toInt();
    // The questions name the employees the run changes, not the rows of the list.
    QStringList causas;
    // p is captured by reference, so this must be called after the fields of the chosen branch are
    // filled; otherwise the count would be made for other settings than the run.
    const auto cuantos = [&] { return Incidencias::EmpleadosMasiva(p, lista, &causas); };
    if (p.soloBorrar) {
        const long n = cuantos();
        // A negative count is a failure and ends here before any question is put.
        if (n < 0 || kv::masiva::sinEmpleados(n, causas)) return false;
        if (kv::MsgBox(kv::masiva::preguntaEmpleados(
                           QStringLiteral("¿Está segur@ que desea Borrar los permisos de los empleados en las fechas seleccionadas? Favor de "
                                          "asegurarse de que TODOS los datos sean correctos antes de continuar."),
                           n),
                       kv::vbYesNo | kv::vbQuestion)
            != kv::vbYes)
            return false;
    } else {
        p.concepto = ntext2->Text().toInt();
        p.inicio = masivaHora(ntext1[0]);
        p.fin_ = masivaHora(ntext1[3]);
        if (p.concepto <= 0) {
            kv::MsgBox(QStringLiteral("No ha seleccionado el concepto de incidencia."), kv::vbExclamation);
            return false;
        }
        // An empty box and 00:00 both give 0, so both are refused; a closed box is not checked.
        if (ntext1[0]->isEnabled() && p.inicio.value_or(0) == 0) {
            kv::MsgBox(QStringLiteral("No ha indicado la hora de inicio de la incidencia. Por favor verifique."), kv::vbExclamation);
            return false;
        }
        if (ntext1[3]->isEnabled() && p.fin_.value_or(0) == 0) {
            kv::MsgBox(QStringLiteral("No ha indicado la hora de fin de la incidencia. Por favor verifique."), kv::vbExclamation);
            return false;
        }
        const long n = cuantos();
        if (n < 0 || kv::masiva::sinEmpleados(n, causas)) return false;
        if (kv::MsgBox(kv::masiva::preguntaEmpleados(
                           QStringLiteral("¿Está segur@ que desea generar las incidencias a los empleados en las fechas seleccionadas? Favor "
                                          "de asegurarse de que TODOS los datos sean correctos antes de continuar."),
                           n),
                       kv::vbYesNo | kv::vbQuestion)
            != kv::vbYes)
            return false;
    }
    // The comment and document are read after the answer, as the count above is made without them.
    p.comentario = nText4->Text().toString();
    p.docto = nText5->Text().toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    long afectados = 0;
    // The result tells failure by its sign, while afectados carries the progress separately, so
    // the closing message has a figure even after a failed run.
    const long n = Incidencias::ProcesaIncidencias(p, lista, m_cache, {}, &afectados);
    QApplication::restoreOverrideCursor();
    // A failure was told by the reporter as it happened; the closing says how far the run got.
    kv::masiva::cierre(afectados, n >= 0);
    return n >= 0;
}
