/*
 * Generates the same overtime authorization for a list of employees over a range of dates.
 * FillGrid turns the seven selections into filters, keeps the result in m_lista and shows it;
 * generar works on m_lista, so the list has to be filled first. generar checks the hours, counts
 * the employees the run would write, asks, and only then calls ProcesaHoras. Doit runs the dialog
 * modally and answers from m_cancelado.
 */
#include "attendance/PRO_CAPMASIVA.h"

#include "attendance/HorasExtrasFecha.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "engine/VentanaMasiva.h"
#include "core/ui/Constructor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

PRO_CAPMASIVA::PRO_CAPMASIVA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_CAPMASIVA"));
    setWindowTitle(QStringLiteral("Generación de autorización de horas extras"));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Generación de autorización de horas extras"});

    auto* rango = b.marco(this, {"Frame2", "Rango de fechas", 0, 0, 0, 0, frCaptionLine});
    ntext1[2] = b.texto(rango, {"ntext1_2", nText::fecha, "Fecha     del", 1200});
    ntext1[1] = b.texto(rango, {"ntext1_1", nText::fecha, "al", 1200});
    stxt[7] = b.texto(rango, {"stxt_7", nText::numeros, "Horas extras:", 1200, 0, 0, 0, 2.2});
    ntext1[0] = b.texto(rango, {"ntext1_0", nText::Catalogos, "Motivo", 1200, 0, 0, 0, 3});
    ntext1[0]->setCatalogo(QStringLiteral("MOTIVOHEXTRA"));
    ntext1[0]->setCatRestriccion(QStringLiteral("HEACTIVO=1"));
    auto* rl = new QVBoxLayout(rango);
    rl->setContentsMargins(6, 24, 6, 6);
    for (nText* t : {ntext1[2], ntext1[1], stxt[7], ntext1[0]}) rl->addWidget(t);

    auto* sel = b.marco(this, {"Frame1", "Selección", 0, 0, 0, 0, frCaptionLine});
    const char* caps[7] = {"Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :", "Turno :", "Puesto :"};
    auto* sl = new QVBoxLayout(sel);
    sl->setContentsMargins(6, 24, 6, 6);
    // The index is shared: stxt[i], its caption and the pointer at position i in FillGrid must
    // stand for the same filter, for example 3 for the employee number.
    for (int i = 0; i < 7; ++i) {
        stxt[i] = b.texto(sel, {QStringLiteral("stxt_%1").arg(i), nText::Seleccion, QString::fromUtf8(caps[i]), 1700});
        stxt[i]->setProperty("Index", i);
        sl->addWidget(stxt[i]);
    }

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(5);
    const char* heads[5] = {"Clave", "Nombre", "Turno", "ccto", ""};
    const int anchos[5] = {60, 260, 50, 0, 0};
    for (int c = 1; c <= 5; ++c) {
        nGrid1->setColHeader(c, QString::fromLatin1(heads[c - 1]));
        nGrid1->setColWidth(c, anchos[c - 1]);
    }
    // Cost center and department are filled for each row but kept out of sight.
    nGrid1->setColVisible(4, false);
    nGrid1->setColVisible(5, false);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);
    auto* regs = b.marco(this, {"nFrame1", "", 0, 0, 0, 0, frCaptionNone});
    auto* nLabel2 = b.etiqueta(regs, {"nLabel2", "Registros"});
    lblRegs = b.etiqueta(regs, {"lblRegs", "0"});
    lblRegs->setMinimumWidth(60);
    auto* rgl = new QHBoxLayout(regs);
    rgl->setContentsMargins(4, 2, 4, 2);
    rgl->addStretch();
    rgl->addWidget(nLabel2);
    rgl->addWidget(lblRegs);

    nButton1[0] = b.boton(this, {"nButton1_0", "Listar"});
    nButton1[1] = b.boton(this, {"nButton1_1"});
    nButton1[1]->setButtonStyle(GenerateButton);
    nButton1[2] = b.boton(this, {"nButton1_2"});
    nButton1[2]->setButtonStyle(ExitButton);
    nButton1[0]->setMinimumSize(110, 25);
    connect(nButton1[0], &nButton::Click, this, &PRO_CAPMASIVA::FillGrid);
    connect(nButton1[1], &nButton::Click, this, [this] {
        // The dialog closes only when generar ran; missing hours or a "No" leave it open with the
        // list intact.
        if (generar()) accept();
    });
    connect(nButton1[2], &nButton::Click, this, [this] {
        // Doit's result rests on this flag, not on the value exec returns.
        m_cancelado = true;
        reject();
    });

    auto* izq = new QVBoxLayout;
    izq->addWidget(rango);
    izq->addWidget(sel);
    izq->addStretch();
    auto* der = new QVBoxLayout;
    der->addWidget(nGrid1, 1);
    der->addWidget(regs);
    auto* centro = new QHBoxLayout;
    centro->addLayout(izq, 1);
    centro->addLayout(der, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(nButton1[0]);
    botones->addStretch();
    botones->addWidget(nButton1[1]);
    botones->addWidget(nButton1[2]);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblCaption);
    lay->addLayout(centro, 1);
    lay->addLayout(botones);
    b.terminar();
    resize(820, 560);
    // Both ends start at today, so an untouched range covers a single day.
    ntext1[1]->setText(QDate::currentDate());
    ntext1[2]->setText(QDate::currentDate());
}

bool PRO_CAPMASIVA::Doit()
{
    // Cleared before and after exec, so one dialog object can be shown again without an earlier
    // cancel leaking into the next answer.
    m_cancelado = false;
    exec();
    const bool ok = !m_cancelado;
    m_cancelado = false;
    return ok;
}

void PRO_CAPMASIVA::FillGrid()
{
    RolMasiva::Filtros f;
    // Pointers to the filter fields let one loop read the boxes and another write them back; their
    // order must follow the order of stxt.
    QString* textos[7] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *textos[i] = stxt[i]->Text().toString();
    m_lista = HorasExtrasFecha::listaMasiva(f);
    // The filters go back into the boxes after the query, so any change listaMasiva makes to them
    // is what the user sees.
    for (int i = 0; i < 7; ++i) stxt[i]->setText(*textos[i]);
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    nGrid1->setRows(long(m_lista.size()));
    long r = 0;
    for (const RolMasiva::Empleado& e : m_lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(r, 2, e.nombre);
        nGrid1->setTextMatrix(r, 3, e.turno);
        nGrid1->setTextMatrix(r, 4, e.ccto);
        nGrid1->setTextMatrix(r, 5, e.dep);
    }
    if (r > 0) nGrid1->setRow(1);
    nGrid1->setReDraw(true);
    // The count is grouped the Mexican way: 12345 rows show as 12,345.
    lblRegs->setCaption(QLocale(QLocale::Spanish, QLocale::Mexico).toString(qlonglong(r)));
}

bool PRO_CAPMASIVA::generar()
{
    const double horas = stxt[7]->Text().toDouble();
    // An empty or unreadable box also converts to 0, so this one test covers hours left out and
    // hours typed as zero.
    if (horas == 0) {
        kv::MsgBox(QStringLiteral("No ha indicado el número de horas a autorizar."), kv::vbExclamation);
        stxt[7]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QDate ini = ntext1[2]->Text().toDate(), fin = ntext1[1]->Text().toDate();
    // The guards are taken once and passed to both the count and the run, so the number in the
    // question and the rows written follow the same rules.
    const HorasExtrasFecha::Guardas guardas = HorasExtrasFecha::Guardas::sesion();
    // The question names the employees the run writes, not the rows of the list.
    QStringList causas;
    // The count uses m_lista as last listed; selections changed since then have no effect until
    // FillGrid runs again.
    const long empleados = HorasExtrasFecha::EmpleadosMasivo(m_lista, ini, fin, guardas, &causas);
    if (kv::masiva::sinEmpleados(empleados, causas)) return false;
    // The second button is the default, so pressing Enter by reflex does not start the run.
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Está seguro que desea generar los movimientos?"), empleados),
                   kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    const HorasExtrasFecha::ResultadoMasivo r =
        HorasExtrasFecha::ProcesaHoras(m_lista, ini, fin, horas, int(ntext1[0]->Text().toLongLong()), guardas);
    // Day rows the user's guards kept out are told once per guard.
    if (r.pasadas > 0) kv::MsgBox(HorasExtrasFecha::kMsgPasada, kv::vbExclamation);
    if (r.fueraPeriodo > 0) kv::MsgBox(HorasExtrasFecha::kMsgFueraPeriodo, kv::vbExclamation);
    if (r.bloqueados > 0) kv::MsgBox(HorasExtrasFecha::kMsgBloqueado, kv::vbExclamation);
    // A failure was told by the reporter as it happened; the closing says how far the run got.
    kv::masiva::cierre(r.empleados, r.ok);
    // True means the run took place, even if r.ok is false; the caller then closes the dialog.
    return true;
}
