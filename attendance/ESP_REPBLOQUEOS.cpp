/*
 * Collects the choices for the lock and unlock report and hands them to ReporteBloqueos as one
 * Seleccion. The constructor proposes the current day, the active employees and numeric order; the
 * print button leads to Reporte, which gathers the boxes through seleccion, has the dates
 * completed, prints, and writes the resulting dates and lists back to the window. The order of the
 * six selection boxes is shared by the captions, seleccion and Reporte, so a change in one has to
 * be made in the others.
 */
#include "attendance/ESP_REPBLOQUEOS.h"

#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Gives the box's date, or an invalid QDate when it is blank, does not convert to a date or holds
// the zero date, so that a missing date has one form for completarFechas.
QDate repBloqueoFecha(nText* t)
{
    const QVariant v = t->Text();
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = nConnection::toDateTime(v).date();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}
} // namespace

ESP_REPBLOQUEOS::ESP_REPBLOQUEOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ESP_REPBLOQUEOS"));
    setWindowTitle(QStringLiteral("Reporte de bloqueos por retardo"));
    ui::Constructor b(this);

    cmbReporte = b.texto(this, {"cmbReporte", nText::ComboList, "Reporte:", 1300});
    cmbReporte->AddItem(QStringLiteral("Reporte de bloqueos por retardo"), 1, 1);
    cmbReporte->setListIndex(1);
    txtTitulo = b.texto(this, {"txtTitulo", nText::Alfabetico});
    // The proposed title comes from a default Seleccion, so its wording is kept in one place.
    txtTitulo->setText(ReporteBloqueos::Seleccion().titulo);

    auto* marco = b.marco(this, {"Frame1", "Selección", 0, 0, 0, 0, frCaptionLine});
    auto* sl = new QVBoxLayout(marco);
    sl->setContentsMargins(8, 26, 8, 8);
    const char* captions[] = {"No. de empleado :", "Turno :", "Centro de costo :", "Departamento :", "Clase laboral :", "Puesto :"};
    for (int i = 0; i < 6; ++i) {
        stxt[size_t(i)] = b.texto(marco, {QStringLiteral("stxt_%1").arg(i), nText::Seleccion, QString::fromUtf8(captions[i]), 1700});
        sl->addWidget(stxt[size_t(i)]);
    }
    txtDesde = b.texto(marco, {"txtDesde", nText::fecha, "Fecha del:", 1700});
    txtHasta = b.texto(marco, {"txtHasta", nText::fecha, "al:", 500});
    txtDesde->setText(QDate::currentDate());
    txtHasta->setText(QDate::currentDate());
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(txtDesde);
    fechas->addWidget(txtHasta);
    sl->addLayout(fechas);
    cmbEstatus = b.texto(marco, {"cmbEstatus", nText::ComboList, "Estatus :", 1700});
    cmbEstatus->AddItem(QStringLiteral("Todos"), 1, 1);
    cmbEstatus->AddItem(QStringLiteral("Vigentes"), 2, 2);
    cmbEstatus->AddItem(QStringLiteral("Bajas"), 3, 3);
    // List positions count from 1, so 2 is "Vigentes".
    cmbEstatus->setListIndex(2);
    sl->addWidget(cmbEstatus);
    nChK2[0] = b.casilla(marco, {"nChK2_0", "Numérico :"});
    nChK2[1] = b.casilla(marco, {"nChK2_1", "Alfabético :"});
    auto* orden = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        orden->addWidget(nChK2[size_t(i)]);
        connect(nChK2[size_t(i)], &nCheck::Click, this, [this, i] { nChK2_Click(i); });
    }
    orden->addStretch();
    sl->addLayout(orden);
    // Agrees with the initial m_orden, which is Numerico; the two must be changed together.
    nChK2[0]->setValue(true);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cmbReporte);
    lay->addWidget(txtTitulo);
    // the bar right under the selection, the free room below it
    lay->addWidget(marco);
    lay->addWidget(nNavigation1);
    lay->addStretch(1);
    b.terminar();
    resize(560, 460);
}

// Makes the two boxes act as one choice. Both values are written on each click, so clicking the
// box that is already ticked leaves it ticked, and one order is always selected.
void ESP_REPBLOQUEOS::nChK2_Click(int cual)
{
    m_orden = cual == 1 ? ReporteBloqueos::Alfabetico : ReporteBloqueos::Numerico;
    nChK2[0]->setValue(cual == 0);
    nChK2[1]->setValue(cual == 1);
}

ReporteBloqueos::Seleccion ESP_REPBLOQUEOS::seleccion()
{
    ReporteBloqueos::Seleccion s;
    s.titulo = txtTitulo->Text().toString();
    // Pointers in the order of the Caja enum: position 2, for example, sends the cost-centre box
    // to cctos.
    QString* textos[] = {&s.empleados, &s.turnos, &s.cctos, &s.deptos, &s.clases, &s.puestos};
    for (int i = 0; i < 6; ++i) *textos[i] = stxt[size_t(i)]->Text().toString().trimmed();
    s.desde = repBloqueoFecha(txtDesde);
    s.hasta = repBloqueoFecha(txtHasta);
    // Position 1 is everybody and 3 those who left; anything else, including no choice, falls to
    // the active employees.
    s.estatus = cmbEstatus->ListIndex() == 1 ? ReporteBloqueos::Todos
                : cmbEstatus->ListIndex() == 3 ? ReporteBloqueos::Bajas
                                               : ReporteBloqueos::Vigentes;
    s.orden = m_orden;
    return s;
}

// completarFechas may fill in the dates of s or refuse them; a refusal puts the clerk in the first
// date and prints nothing. The completed dates are shown before the report runs.
bool ESP_REPBLOQUEOS::Reporte()
{
    ReporteBloqueos::Seleccion s = seleccion();
    if (!ReporteBloqueos::completarFechas(s)) {
        txtDesde->setFocus();
        return false;
    }
    txtDesde->setText(s.desde);
    txtHasta->setText(s.hasta);
    const bool ok = ReporteBloqueos::reporte(kv::printer(), s);
    const QString* textos[] = {&s.empleados, &s.turnos, &s.cctos, &s.deptos, &s.clases, &s.puestos};
    // The selections return to their boxes whether or not the report succeeded, so the clerk sees
    // the lists as the report left them in s.
    for (int i = 0; i < 6; ++i) stxt[size_t(i)]->setText(*textos[i]);
    return ok;
}

void ESP_REPBLOQUEOS::nNavigation1_Click(int button)
{
    // Reporte goes in as a callback, and its bool result is dropped here.
    ui::botonListado(this, nNavigation1, button, [this] { Reporte(); });
}

void ESP_REPBLOQUEOS::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}
