#include "engine/VA_CATTUR.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/CamposVentana.h"
#include "engine/Turnos.h"
#include "engine/UT_COPIARTURNO.h"

#include <QApplication>
#include <QCloseEvent>
#include <cmath>

namespace {

using CamposVentana::px;

const QStringList kDias{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                        QStringLiteral("Viernes"), QStringLiteral("Sabado"), QStringLiteral("Domingo")};

// Pay-rule list: text and stored code.
const QList<QPair<QString, QString>> kOpcDias{
    {QStringLiteral("Respetar la configuración global ( menú Variables >> Parámetros del sistema, prenómina)    "), QString()},
    {QStringLiteral("Pagar el día completo "), QStringLiteral("P")},
    {QStringLiteral("Pagar el día completo sólo si registró su entrada "), QStringLiteral("S")},
    {QStringLiteral("Pagar el día proporcional (debe de haber al menos una entrada y una salida que sean pares, de lo contrario es "
                    "falta)        "),
     QStringLiteral("E")},
    {QStringLiteral("No pagar el día y enviar una falta "), QStringLiteral("N")},
};

nText* nuevoTexto(QWidget* parent, const QString& nombre, int edit, const QString& caption, int captionTwips, int x, int y, int w,
                  double largo = 0, const QString& campo = QString())
{
    auto* t = new nText(parent);
    t->setObjectName(nombre);
    t->setEdit(edit);
    if (largo > 0) t->setMaxLength(largo);
    t->setCaption(caption);
    t->setCaptionWidth(captionTwips);
    t->setAdoCampo(campo);
    t->setGeometry(px(x), px(y), px(w), px(285));
    return t;
}

nLabel* nota(QWidget* parent, const QString& texto, int x, int y, int w, int h = 255)
{
    auto* l = new nLabel(parent);
    l->setCaption(texto);
    l->setWordWrap(h > 255);
    l->setGeometry(px(x), px(y), px(w), px(h));
    return l;
}

QString dosDecimales(double v)
{
    return v == 0 ? QString() : QString::number(v, 'f', 2);
}

double celdaNumero(const QVariant& v)
{
    return v.toString().trimmed().toDouble();
}

} // namespace

nCheck* VA_CATTUR::nuevoCheck(QWidget* parent, int number, const QString& caption, int x, int y, int w, int h)
{
    auto* c = new nCheck(parent);
    c->setObjectName(number >= 100 ? QStringLiteral("nCheck1_%1").arg(number - 100) : QStringLiteral("nCheck%1").arg(number));
    c->setCaption(caption);
    c->setGeometry(px(x), px(y), px(w), px(h));
    m_checks.insert(number, c);
    connect(c, &nCheck::Click, this, [this, c] { click(c); });
    return c;
}

nText* VA_CATTUR::campo(int index) const
{
    return index >= 0 && index < 29 ? m_text1[index] : nullptr;
}

nCheck* VA_CATTUR::check(int number) const
{
    return m_checks.value(number);
}

VA_CATTUR::VA_CATTUR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VA_CATTUR"));
    setWindowTitle(QStringLiteral("Catálogo de turnos"));
    resize(px(10200), px(9000));

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_barra->move(px(120), px(60));
    m_alta = nota(this, QStringLiteral("ALTA: Registro nuevo"), 7000, 300, 3000);
    m_alta->setObjectName(QStringLiteral("slblAlta"));
    m_alta->hide();

    auto* marco = new nFrame(this);
    marco->setCaption(QStringLiteral("Catálogo de turnos :"));
    marco->setCaptionStyle(2);
    marco->setGeometry(px(120), px(780), px(9900), px(1100));
    m_text1[1] = nuevoTexto(marco, QStringLiteral("nText1_1"), nText::GetId, QStringLiteral("Número :"), 1000, 120, 420, 1800, 3,
                            QStringLiteral("Clave"));
    m_text1[1]->setCatalogo(QStringLiteral("Turnos"));
    m_text1[1]->setEditCatalogoNuevos(true);
    m_text1[0] = nuevoTexto(marco, QStringLiteral("nText1_0"), nText::Alfabetico, QStringLiteral("Nombre :"), 1000, 2100, 420, 4800, 50,
                            QStringLiteral("Nombre"));
    m_tipo = nuevoTexto(marco, QStringLiteral("nTipoTurno"), nText::ComboList, QStringLiteral("Tipo de turno"), 1200, 7000, 420, 2700,
                        0, QStringLiteral("TipoTurno"));
    m_tipo->AddItem(QStringLiteral("Matutino"), QVariant(), 1);
    m_tipo->AddItem(QStringLiteral("Vespertino"), QVariant(), 2);
    m_tipo->AddItem(QStringLiteral("Nocturno"), QVariant(), 3);
    m_tipo->setListIndex(1);

    m_tabs = new nTabStrip(this);
    m_tabs->setObjectName(QStringLiteral("nTabStrip1"));
    m_tabs->setGeometry(px(120), px(1950), px(9900), px(6900));
    m_tabs->setTabs(3);
    m_tabs->setCaption(1, QStringLiteral("General"));
    m_tabs->setCaption(2, QStringLiteral("Retardos/Tolerancias"));
    m_tabs->setCaption(3, QStringLiteral("Otros"));
    nFrame* frames[3];
    for (int i = 0; i < 3; ++i) {
        frames[i] = new nFrame(this);
        frames[i]->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        m_tabs->setFrame(i + 1, frames[i]->objectName());
    }

    // ---- General
    QWidget* f1 = frames[0];
    nuevoCheck(f1, 15,
               QStringLiteral("Turno abierto ( Sin verificar si la checada es entrada o salida, solo se van registrando las checadas "
                              "en el orden en el que se generan )"),
               120, 60, 9500, 450);
    nuevoCheck(f1, 100, QStringLiteral("- Todas las checadas"), 480, 540, 2500)->setEnabled(false);
    nuevoCheck(f1, 101, QStringLiteral("- Sólo horario de comida"), 3100, 540, 3000)->setEnabled(false);
    auto* domFrame = new nFrame(f1);
    domFrame->setGeometry(px(120), px(840), px(9500), px(600));
    nuevoCheck(domFrame, 4, QStringLiteral("Entrada del Domingo pasarla para el Lunes"), 60, 30, 3700)->setEnabled(false);
    nuevoCheck(domFrame, 5, QStringLiteral("Sólo a partir de esta hora"), 60, 300, 2500)->setEnabled(false);
    m_domingo = nuevoTexto(domFrame, QStringLiteral("nDomingo"), nText::hora, QString(), 0, 2600, 285, 800);
    m_domingo->setEnabled(false);
    nuevoCheck(domFrame, 18, QStringLiteral("Todas las entradas al día siguiente"), 4300, 30, 3500);
    nuevoCheck(domFrame, 19, QStringLiteral("Horario de 24 horas"), 4300, 300, 3500);
    auto* horFrame = new nFrame(f1);
    horFrame->setCaption(QStringLiteral("Horario :"));
    horFrame->setCaptionStyle(2);
    horFrame->setGeometry(px(120), px(1500), px(9500), px(3400));
    nota(horFrame, QStringLiteral("Las horas son en formato de 24 hrs."), 1400, 60, 3500);
    m_copiar = new nButton(horFrame);
    m_copiar->setObjectName(QStringLiteral("nCopiar"));
    m_copiar->setCaption(QStringLiteral("Copiar horario"));
    m_copiar->setGeometry(px(7600), px(30), px(1700), px(330));
    connect(m_copiar, &nButton::Click, this, &VA_CATTUR::nCopiar_Click);

    m_grid = new nGrid(horFrame);
    m_grid->setObjectName(QStringLiteral("grdDetalle"));
    m_grid->setCols(7);
    const QStringList headers{QStringLiteral("Día Semana"),    QStringLiteral("Entrada"), QStringLiteral("Salida"),
                              QStringLiteral("Salida comida"), QStringLiteral("Regreso Comida"), QStringLiteral("Hras."),
                              QStringLiteral("Hras a pagar")};
    const int widths[7] = {89, 100, 100, 100, 100, 40, 72};
    const int aligns[7] = {0, 1, 1, 1, 1, 2, 2};
    for (int c = 0; c < 7; ++c) {
        m_grid->setColHeader(c + 1, headers[c]);
        m_grid->setColWidth(c + 1, widths[c]);
        m_grid->setColAlign(c + 1, aligns[c]);
    }
    m_grid->setColEdit(1, false);
    m_grid->setRowHeight(18);
    m_grid->setAllowSort(false);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    m_grid->setScrollBars(NoScrollBars);
    m_grid->setRows(7);
    m_grid->setGeometry(px(120), px(420), 601 + 6, 18 * 8 + 8);
    for (int r = 1; r <= 7; ++r) m_grid->setTextMatrix(r, 1, kDias[r - 1]);

    // the row editors: 1..7 over the columns, 0 and 8 mark leaving the row backward and forward
    m_captura = new nFrame(this);
    m_captura->setObjectName(QStringLiteral("fraCaptura"));
    m_captura->setGeometry(0, 0, 601 + 4, 18);
    m_captura->hide();
    for (int i = 0; i <= 8; ++i) {
        m_ed[i] = new nText(m_captura);
        m_ed[i]->setObjectName(QStringLiteral("ntext2_%1").arg(i));
        m_ed[i]->setBorderStyle(nText::BorderNone);
    }
    int x = 1;
    for (int i = 1; i <= 7; ++i) {
        if (i >= 2 && i <= 5) {
            m_ed[i]->setEdit(nText::hora);
            m_ed[i]->setAlignment(nText::vbCenter);
        } else if (i >= 6) {
            m_ed[i]->setEdit(nText::numeros);
            m_ed[i]->setMaxLength(i == 6 ? 2.02 : 2.04);
            m_ed[i]->setAlignment(nText::vbCenter);
        }
        m_ed[i]->setGeometry(x, 0, widths[i - 1], 18);
        x += widths[i - 1];
        connect(m_ed[i], &nText::Validar, this, [this, i](QVariant& v, bool& c) { nText2_Validar(i, v, c); });
    }
    m_ed[1]->setEnabled(false);
    m_ed[0]->setGeometry(0, 0, 1, 18);
    m_ed[8]->setGeometry(x, 0, 1, 18);
    m_grid->setFrame(QStringLiteral("fraCaptura"));
    m_grid->setFrameMoveable(true);
    connect(m_grid, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        for (int n = 1; n <= 7; ++n) {
            m_ed[n]->setText(m_grid->TextMatrix(row, n));
            m_ed[n]->setModificado(false);
        }
    });
    connect(m_grid, &nGrid::RowEditBegin, this, [this](long& row, bool& cancel) {
        if (row >= 1 && row <= 7) {
            m_calcular->setEnabled(false);
            m_ed[2]->setFocus(Qt::OtherFocusReason);
        } else {
            cancel = true;
            m_grid->EnsureRowVisible(1);
        }
    });
    connect(m_grid, &nGrid::KeyDown, this, [this](int& code, int&) { grdDetalle_KeyDown(code); });
    connect(m_grid, &nGrid::Delete, this, [this](long& row, bool& cancel) { grdDetalle_Delete(row, cancel); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto editorDe = [this](QWidget* w) {
            for (int i = 0; i <= 8; ++i)
                if (w && (w == m_ed[i] || m_ed[i]->isAncestorOf(w))) return i;
            return -1;
        };
        const int a = editorDe(old), b = editorDe(now);
        if (b == 8) terminarRenglon();
        else if (b == 0) cancelarRenglon();
        else if (a >= 0 && b < 0 && m_grid->isRowEdit()) cancelarRenglon();
    });

    m_text1[5] = nuevoTexto(f1, QStringLiteral("nText1_5"), nText::numeros, QStringLiteral("Tiempo para comer"), 1600, 120, 5000, 2300,
                            3, QStringLiteral("MinComida"));
    nota(f1, QStringLiteral("Cambiar a este turno si excede el tiempo de salida a comer mas tolerancia"), 2600, 4980, 4300, 450);
    m_text1[6] = nuevoTexto(f1, QStringLiteral("nText1_6"), nText::Catalogos, QStringLiteral("Turno opcional:"), 1300, 6950, 5000, 2600,
                            3, QStringLiteral("TurnoCambia"));
    m_text1[6]->setCatalogo(QStringLiteral("Turnos"));
    m_calcular = new nButton(f1);
    m_calcular->setObjectName(QStringLiteral("nButton5"));
    m_calcular->setCaption(QStringLiteral("Calcular hras."));
    m_calcular->setGeometry(px(120), px(5500), px(1500), px(330));
    connect(m_calcular, &nButton::Click, this, &VA_CATTUR::nButton5_Click);
    nota(f1, QStringLiteral("Total"), 1800, 5540, 600);
    m_total = nota(f1, QString(), 2500, 5540, 900);
    m_total->setObjectName(QStringLiteral("nlblTotal"));
    m_totalPago = nota(f1, QString(), 3500, 5540, 900);
    m_totalPago->setObjectName(QStringLiteral("nLabel4"));
    nota(f1, QStringLiteral("Use estos datos sólo si el tiempo para comer es menor al horario de comida del turno"), 4500, 5500, 5000,
         450);

    // ---- Retardos/Tolerancias
    QWidget* f2 = frames[1];
    nuevoCheck(f2, 13, QStringLiteral("Habilitar tolerancia en las Entradas para no generar retardo"), 120, 60, 6000);
    m_text1[2] = nuevoTexto(f2, QStringLiteral("nText1_2"), nText::numeros, QStringLiteral("Tolerancia para la entrada a trabajar"), 3300,
                            480, 360, 3900, 2, QStringLiteral("Tolerancia"));
    m_text1[3] = nuevoTexto(f2, QStringLiteral("nText1_3"), nText::numeros, QStringLiteral("Tolerancia para la entrada de comida"), 3300,
                            480, 680, 3900, 2, QStringLiteral("ToleranciaComida"));
    nuevoCheck(f2, 12, QStringLiteral("Habilitar segunda tolerancia para no generar retardo"), 120, 1020, 6000);
    nota(f2,
         QStringLiteral("Se permite llegar con retardo sólo si no se excede la segunda tolerancia y sólo por un número de veces dentro "
                        "de un mismo período ( no aplica para la entrada de comida )"),
         480, 1300, 9000, 450);
    m_text1[8] = nuevoTexto(f2, QStringLiteral("nText1_8"), nText::numeros, QStringLiteral("Segunda tolerancia para la entrada"), 3300,
                            480, 1780, 3900, 2);
    m_text1[9] = nuevoTexto(f2, QStringLiteral("nText1_9"), nText::numeros, QStringLiteral("No. de veces en un mismo período"), 3300,
                            4600, 1780, 3900, 2);
    nota(f2, QStringLiteral("Esta condición sólo aplica en el cálculo de prenómina "), 480, 2100, 6000);
    nuevoCheck(f2, 3, QStringLiteral("No generar retardo en la entrada de comida"), 120, 2450, 6000);
    nuevoCheck(f2, 7, QStringLiteral("Generar retardo cuando se checa antes de la hora de salida a comer"), 120, 2800, 6500);
    m_text1[7] = nuevoTexto(f2, QStringLiteral("nText1_7"), nText::numeros, QStringLiteral("Tolerancia"), 1000, 6800, 2780, 1600, 2,
                            QStringLiteral("RetardoTolerancia"));
    nuevoCheck(f2, 11, QStringLiteral("Generar retardo cuando se checa antes de la hora de salida del día"), 120, 3150, 6500);
    m_text1[11] = nuevoTexto(f2, QStringLiteral("nText1_11"), nText::numeros, QStringLiteral("Tolerancia"), 1000, 6800, 3130, 1600, 2,
                             QStringLiteral("RetardoTolerancia2"));
    m_text1[11]->setEnabled(false);
    nuevoCheck(f2, 14, QStringLiteral("Generar retardo mayor a partir de "), 120, 3500, 3300);
    m_text1[10] = nuevoTexto(f2, QStringLiteral("nText1_10"), nText::numeros, QString(), 0, 3500, 3480, 700, 3,
                             QStringLiteral("RetardoMayor"));
    nota(f2, QStringLiteral("El concepto se especifica en el menú variables >> Parámetros del sistema, pestaña conceptos."), 4300, 3500,
         5300);
    nuevoCheck(f2, 16, QStringLiteral("Este turno no genera retardos"), 120, 3900, 6000);

    // ---- Otros
    QWidget* f3 = frames[2];
    m_text1[4] = nuevoTexto(f3, QStringLiteral("nText1_4"), nText::numeros, QStringLiteral("Este turno tiene un tope de tiempo extra de"),
                            3600, 120, 60, 4700, 3.02, QStringLiteral("TopeExtras"));
    nota(f3, QStringLiteral("Hrs."), 4900, 80, 500);
    nota(f3, QStringLiteral("( Deje vacío si no hay tope )"), 5500, 80, 3000);
    nuevoCheck(f3, 6, QStringLiteral("Tomar siempre la última checada del día como Salida del día"), 120, 450, 6500);
    nota(f3,
         QStringLiteral("Si en el día ya existe la checada de salida y se registra otra checada de salida, esta reemplazará la checada de "
                        "salida que existía anteriormente."),
         480, 720, 9000, 450);
    nuevoCheck(f3, 8, QStringLiteral("Ignorar tiempo de comida p/condición Días completos y Retardos si no hay checadas"), 120, 1250, 8000);
    nuevoCheck(f3, 9, QStringLiteral("Considerar que el día se trabajo incompleto si hay checadas inválidas"), 120, 1550, 8000);
    nota(f3,
         QStringLiteral("Si dentro del día de trabajo hay checadas inválidas o irregulares, se considera día trabajado incompleto, esto "
                        "solo se utiliza como una condición en el cálculo de REGLAS de la generación de prenómina"),
         480, 1820, 9000, 450);
    nuevoCheck(f3, 10, QStringLiteral("No tomar en cuenta la recuperación de retardos si se registró la salida a comer anticipadamente"),
               120, 2350, 9000);
    nota(f3,
         QStringLiteral("Cuando se trabajo tiempo extra despues de la hora de salida para recuperar retardos, este no sera tomado en "
                        "cuenta si registro su salida a comer anticipadamente"),
         480, 2620, 9000, 450);
    auto* opcFrame = new nFrame(f3);
    opcFrame->setCaption(QStringLiteral("Configuración especiales para el cálculo de prenómina cuando hay días con checadas faltantes."));
    opcFrame->setCaptionStyle(2);
    opcFrame->setGeometry(px(120), px(3200), px(9500), px(1100));
    nota(opcFrame, QStringLiteral("En los días que falten checadas para este turno el sistema debe de:"), 120, 420, 6000);
    m_opcDias = nuevoTexto(opcFrame, QStringLiteral("nText1_28"), nText::ComboList, QString(), 0, 120, 700, 9200, 0,
                           QStringLiteral("OPCDIAS"));
    m_text1[28] = m_opcDias;
    for (const auto& [texto, codigo] : kOpcDias) m_opcDias->AddItem(texto, QVariant(), codigo);
    m_opcDias->setListIndex(1);
    nuevoCheck(f3, 17, QStringLiteral("Las horas extras se calculan ( horas trabajadas reales - horas del turno)"), 120, 4450, 8000);

    // opening: type list, tabs, edition fields
    m_tabs->FormLoad();
    m_text1[9]->setVisible(Insta::swEmpresa == Insta::kEdicion99);
    m_text1[4]->setVisible(Insta::swEmpresa == Insta::kEdicion123);

    connect(m_barra, &nBarra::Leer, this, &VA_CATTUR::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VA_CATTUR::nBarra1_Grabar);
    connect(m_barra, &nBarra::Baja, this, &VA_CATTUR::nBarra1_Baja);
    connect(m_barra, &nBarra::Imprimir, this, &VA_CATTUR::nBarra1_Imprimir);
    connect(m_domingo, qOverload<>(&nText::Modificado), this, [this] { m_barra->setModificado(true); });
    m_barra->setAdoTabla(QStringLiteral("Turnos"));
    m_barra->InitData();
}

// ---------------------------------------------------------------------------------------------
// reading

void VA_CATTUR::nBarra1_Leer(nRecordset&, int& esUpdate)
{
    m_entradaCambiada = false;
    const bool nuevo = esUpdate != 2;
    m_alta->setVisible(nuevo);
    m_copiar->setEnabled(!nuevo);
    m_grid->setReDraw(false);
    m_grid->setRow(1);
    if (nuevo) {
        for (int r = 1; r <= 7; ++r) {
            for (int c = 2; c <= 5; ++c) m_grid->setTextMatrix(r, c, QString());
            m_grid->setTextMatrix(r, 6, 0);
        }
        m_total->setCaption(QString());
        for (int n : {4, 5}) {
            check(n)->setValue(false);
            check(n)->setEnabled(false);
        }
        m_domingo->setText(QString());
        m_text1[8]->setText(QString());
        m_text1[9]->setText(QString());
        check(18)->setValue(false);
        m_grid->setReDraw(true);
        return;
    }

    Turnos::Turno t;
    bool corregido = false;
    const int clave = m_barra->Registro();
    if (!Turnos::leer(clave, &t, true, &corregido)) {
        m_grid->setReDraw(true);
        return;
    }
    // 1. open shift
    check(100)->setValue(t.chkComida == QStringLiteral("S"));
    check(101)->setValue(t.chkComida == QStringLiteral("C"));
    const bool abierto = t.chkComida != QStringLiteral("N") && !t.chkComida.isEmpty();
    check(15)->setValue(abierto);
    check(100)->setEnabled(abierto);
    check(101)->setEnabled(abierto);
    // 2. options
    check(3)->setValue(t.retComida);
    check(6)->setValue(t.ultimaChecada);
    check(7)->setValue(t.retardoAnticipado);
    check(11)->setValue(t.retardoAnticipado2);
    check(14)->setValue(t.retardoMayor > 0);
    // 3. the 1440 marks
    if (t.tolerancia == 1440) m_text1[2]->setText(0);
    check(16)->setValue(t.tolerancia == 1440);
    if (qRound(t.topeExtras) == 1440) m_text1[4]->setText(0);
    check(17)->setValue(qRound(t.topeExtras) == 1440);
    // 4. early-punch tolerances
    m_text1[7]->setEnabled(t.retardoAnticipado);
    m_text1[11]->setEnabled(t.retardoAnticipado2);
    // 5. second tolerance and the day options
    const Turnos::ToleranciaSegunda ts = Turnos::leeToleranciaSegunda(t.toleranciaSegunda);
    if (t.toleranciaSegunda.contains(QLatin1Char('|'))) {
        m_text1[8]->setText(ts.minutos);
        m_text1[9]->setText(ts.veces);
    } else {
        m_text1[8]->setText(QString());
        m_text1[9]->setText(QString());
    }
    check(8)->setValue(ts.ignoraComida);
    check(9)->setValue(ts.incompletoInvalidas);
    check(10)->setValue(ts.sinRecuperacion);
    // 6. tolerance switches
    m_text1[8]->setEnabled(ts.minutos > 0);
    m_text1[9]->setEnabled(ts.minutos > 0);
    check(12)->setValue(ts.minutos > 0);
    const int tol = m_text1[2]->Text().toInt(), tolComida = m_text1[3]->Text().toInt();
    const bool conTolerancia = tol > 0 || tolComida > 0;
    check(13)->setValue(conTolerancia);
    m_text1[2]->setEnabled(conTolerancia);
    m_text1[3]->setEnabled(conTolerancia && !check(3)->Value());
    check(12)->setEnabled(conTolerancia);
    // 7. the weekday rows
    double suma = 0, sumaPago = 0;
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 7; ++c) m_grid->setCellModificado(r, c, false);
        const QStringList p = Turnos::piezas(t.dias[r - 1]);
        for (int c = 0; c < 4; ++c) m_grid->setTextMatrix(r, c + 2, p[c]);
        const double horas = horasRenglon(r);
        m_grid->setTextMatrix(r, 6, horas);
        double pago = Turnos::horasEntrada(t.horasPago, r - 1);
        if (pago == 0) pago = horas;
        m_grid->setTextMatrix(r, 7, pago);
        suma += horas;
        sumaPago += pago;
    }
    // 8. totals
    m_total->setCaption(QString::number(RutinasAsistencia::FNredo2(suma), 'f', 2));
    m_totalPago->setCaption(QString::number(RutinasAsistencia::FNredo2(sumaPago), 'f', 2));
    // 9. Sunday entry for Monday
    const bool hayDomingo = !m_grid->TextMatrix(7, 2).toString().trimmed().isEmpty();
    check(4)->setEnabled(hayDomingo);
    if (hayDomingo) {
        check(4)->setValue(t.entradaDomLunes == 1);
        check(5)->setEnabled(check(4)->Value());
        if (check(4)->Value()) {
            check(5)->setValue(!t.rangoDomLunes.trimmed().isEmpty());
            m_domingo->setText(t.rangoDomLunes.trimmed());
        } else {
            check(5)->setValue(false);
            m_domingo->setText(QString());
        }
    } else {
        check(4)->setValue(false);
        check(5)->setValue(false);
        m_domingo->setText(QString());
    }
    m_domingo->setEnabled(!m_domingo->Text().toString().trimmed().isEmpty());
    m_domingo->setModificado(false);
    // 10. next-day options
    check(18)->setValue(t.entradaNextDay == 1);
    check(19)->setValue(t.salidaNextDay == 1);
    // 11. the stored day hours were corrected on reading
    m_grid->setReDraw(true);
    if (corregido) {
        ++m_correcciones;
        if (m_correcciones == 1)
            kv::MsgBox(QStringLiteral("Hubo un ajuste en la configuración de turnos.") + QLatin1Char('\n')
                           + QStringLiteral("Solamente recorra todos los turnos del catálogo con la barra de desplazamiento."),
                       kv::vbExclamation);
    }
}

double VA_CATTUR::horasRenglon(long row) const
{
    const QString texto = Turnos::horario(m_grid->TextMatrix(row, 2).toString(), m_grid->TextMatrix(row, 3).toString(),
                                          m_grid->TextMatrix(row, 4).toString(), m_grid->TextMatrix(row, 5).toString());
    return Turnos::horasDia(texto, m_text1[5]->Text().toInt());
}

double VA_CATTUR::horasEditores() const
{
    const QString texto = Turnos::horario(m_ed[2]->Text().toString(), m_ed[3]->Text().toString(), m_ed[4]->Text().toString(),
                                          m_ed[5]->Text().toString());
    return Turnos::horasDia(texto, m_text1[5]->Text().toInt());
}

void VA_CATTUR::recalculaEditor()
{
    m_ed[6]->setText(horasEditores());
    recalculaTotal();
}

void VA_CATTUR::recalculaTotal()
{
    double suma = 0;
    for (int r = 1; r <= 7; ++r) suma += celdaNumero(m_grid->TextMatrix(r, 6));
    m_total->setCaption(dosDecimales(RutinasAsistencia::FNredo2(suma)));
}

// ---------------------------------------------------------------------------------------------
// the weekday grid

bool VA_CATTUR::editarRenglon(long row)
{
    return m_grid->RequestEdit(row);
}

void VA_CATTUR::nText2_Validar(int index, QVariant& valor, bool& cancel)
{
    const QString v = valor.toString().trimmed();
    if (index == 5 && m_ed[4]->Text().toString().trimmed().isEmpty()) {
        valor = QString();
        return;
    }
    if (index == 4 && v.isEmpty()) {
        m_ed[5]->setText(QString());
        recalculaEditor();
        return;
    }
    if (index == 5 && v.isEmpty()) {
        recalculaEditor();
        return;
    }
    if (index == 4 || index == 5) {
        if (index == 4 && v == QStringLiteral("0")) return;
        if (!Turnos::comidaValida(m_ed[2]->Text().toString(), m_ed[3]->Text().toString(), v, index == 5,
                                  m_ed[4]->Text().toString())) {
            QApplication::beep();
            cancel = true;
            return;
        }
    }
    recalculaEditor();
}

void VA_CATTUR::terminarRenglon()
{
    if (!m_grid->isRowEdit()) return;
    const long row = m_grid->Row();
    for (int c : {2, 3, 4, 5, 7}) {
        if (m_ed[c]->Text().toString() == m_grid->TextMatrix(row, c).toString()) continue;
        m_barra->setModificado(true);
        m_grid->setCellModificado(row, c, true);
        m_grid->setCellModificado(row, 1, true);
        if (c == 2) m_entradaCambiada = true;
    }
    if (m_barra->Modificado()) {
        const long hasta = m_alta->isVisible() ? 7 : row;
        for (long r = row; r <= hasta; ++r) {
            for (int c = 2; c <= 7; ++c) {
                m_grid->setTextMatrix(r, c, m_ed[c]->Text());
                if (r > row) m_grid->setCellModificado(r, c, true);
            }
        }
    }
    // the edit ends before the grid takes the focus, so leaving the editors cancels nothing
    m_grid->RowEditEnd(true);
    m_grid->surface()->setFocus(Qt::OtherFocusReason);
    m_grid->setReDraw(true);
    m_calcular->setEnabled(true);
    recalculaTotal();
}

void VA_CATTUR::cancelarRenglon()
{
    if (m_cancelando) return;
    m_cancelando = true;
    m_calcular->setEnabled(true);
    if (m_grid->isRowEdit()) {
        m_grid->CancelEdit(true);
        m_grid->surface()->setFocus(Qt::OtherFocusReason);
    }
    m_cancelando = false;
}

void VA_CATTUR::grdDetalle_KeyDown(int keyCode)
{
    if (keyCode != 114) return;
    const long row = m_grid->Row();
    if (row < 2 || row > 7) return;
    for (int c = 2; c <= 7; ++c) m_grid->setTextMatrix(row, c, m_grid->TextMatrix(row - 1, c));
    for (int c = 2; c <= 6; ++c) m_grid->setCellModificado(row, c, true);
    m_barra->setModificado(true);
    recalculaTotal();
}

void VA_CATTUR::grdDetalle_Delete(long row, bool& cancel)
{
    cancel = true;
    if (row < 1 || row > 7) return;
    const bool habia = m_grid->TextMatrix(row, 2).toString().size() > 1;
    for (int c = 2; c <= 5; ++c) m_grid->setTextMatrix(row, c, QString());
    m_grid->setTextMatrix(row, 6, 0);
    if (habia) {
        m_grid->setCellModificado(row, 1, true);
        m_barra->setModificado(true);
    }
    recalculaTotal();
}

void VA_CATTUR::nButton5_Click()
{
    for (int r = 1; r <= 7; ++r) m_grid->setTextMatrix(r, 6, horasRenglon(r));
    recalculaTotal();
}

// ---------------------------------------------------------------------------------------------
// options

void VA_CATTUR::click(nCheck* box)
{
    const int n = m_checks.key(box, 0);
    bool marca = true;
    switch (n) {
    case 15:
        check(100)->setEnabled(box->Value());
        check(101)->setEnabled(box->Value());
        if (box->Value() && !check(100)->Value() && !check(101)->Value()) check(100)->setValue(true);
        break;
    case 100:
    case 101:
        check(n)->setValue(true);
        check(n == 100 ? 101 : 100)->setValue(false);
        break;
    case 4:
        check(5)->setEnabled(box->Value());
        break;
    case 5:
        m_domingo->setEnabled(box->Value());
        if (box->Value()) {
            const QString e = m_grid->TextMatrix(7, 2).toString().trimmed();
            if (!e.isEmpty()) {
                const QTime t = QTime(e.left(2).toInt() % 24, e.mid(2).toInt() % 60).addSecs(-60 * ConfigEmpresa().ETANTICIP);
                m_domingo->setText(t.toString(QStringLiteral("HHmm")));
            }
        }
        break;
    case 3:
        m_text1[3]->setEnabled(!box->Value() && check(13)->Value());
        break;
    case 7:
        m_text1[7]->setEnabled(box->Value());
        break;
    case 11:
        m_text1[11]->setEnabled(box->Value());
        marca = false;
        break;
    case 12:
        m_text1[8]->setEnabled(box->Value());
        m_text1[9]->setEnabled(box->Value());
        break;
    case 13:
        habilitaTolerancias();
        break;
    default: break;
    }
    if (marca) m_barra->setModificado(true);
}

void VA_CATTUR::habilitaTolerancias()
{
    const bool on = check(13)->Value();
    check(12)->setEnabled(on);
    m_text1[2]->setEnabled(on);
    m_text1[3]->setEnabled(on && !check(3)->Value());
}

// ---------------------------------------------------------------------------------------------
// saving, deleting, printing, copying

void VA_CATTUR::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    if (m_entradaCambiada
        && kv::MsgBox(QStringLiteral("El cambio de hora de entrada debe ser después de recolectar todas las checadas, si usa reloj "
                                     "checador.")
                          + QLatin1Char('\n') + QStringLiteral("¿Está seguro de grabar los cambios?"),
                      kv::vbYesNo | kv::vbQuestion)
               != kv::vbYes) {
        cancel = true;
        return;
    }
    // derived values
    QString chk = QStringLiteral("N");
    if (check(15)->Value() && check(100)->Value()) chk = QStringLiteral("S");
    else if (check(15)->Value() && check(101)->Value()) chk = QStringLiteral("C");
    auto cero = [](nText* t) {
        t->setText(0);
        t->setModificado(true);
    };
    if (!check(13)->Value()) {
        check(12)->setValue(false);
        cero(m_text1[2]);
        cero(m_text1[3]);
    }
    if (!check(12)->Value()) {
        cero(m_text1[8]);
        cero(m_text1[9]);
    }
    if (!check(7)->Value()) cero(m_text1[7]);
    if (!check(11)->Value()) cero(m_text1[11]);
    const QString rango = check(5)->Value() ? m_domingo->Text().toString().trimmed() : QString();
    if (check(18)->Value() && check(4)->Value()) {
        check(4)->setValue(false);
        check(4)->setModificado(true);
    }

    Turnos::Turno t;
    t.clave = m_barra->Registro();
    t.nombre = m_text1[0]->Text().toString();
    t.tolerancia = check(16)->Value() ? 1440 : m_text1[2]->Text().toInt();
    t.toleranciaComida = m_text1[3]->Text().toInt();
    t.chkComida = chk;
    t.topeExtras = check(17)->Value() ? 1440 : m_text1[4]->Text().toDouble();
    t.retComida = check(3)->Value();
    t.entradaDomLunes = check(4)->Value() ? 1 : 2;
    t.rangoDomLunes = rango;
    t.minComida = m_text1[5]->Text().toInt();
    t.turnoCambia = m_text1[6]->Text().toInt();
    t.ultimaChecada = check(6)->Value();
    t.retardoAnticipado = check(7)->Value();
    t.retardoAnticipado2 = check(11)->Value();
    t.retardoTolerancia = m_text1[7]->Text().toInt();
    t.retardoTolerancia2 = m_text1[11]->Text().toInt();
    t.retardoMayor = m_text1[10]->Text().toInt();
    t.entradaNextDay = check(18)->Value() ? 1 : 2;
    t.salidaNextDay = check(19)->Value() ? 1 : 2;
    Turnos::ToleranciaSegunda ts;
    ts.minutos = m_text1[8]->Text().toInt();
    ts.veces = m_text1[9]->Text().toInt();
    ts.ignoraComida = check(8)->Value();
    ts.incompletoInvalidas = check(9)->Value();
    ts.sinRecuperacion = check(10)->Value();
    t.toleranciaSegunda = ts.texto();
    QStringList pago;
    for (int r = 1; r <= 7; ++r) {
        t.dias[r - 1] = Turnos::horario(m_grid->TextMatrix(r, 2).toString(), m_grid->TextMatrix(r, 3).toString(),
                                        m_grid->TextMatrix(r, 4).toString(), m_grid->TextMatrix(r, 5).toString());
        pago << QString::number(celdaNumero(m_grid->TextMatrix(r, 7)));
    }
    t.horasPago = pago.join(QLatin1Char(','));
    t.tipoTurno = std::max(1, m_tipo->ListIndex());
    t.opcDias = m_opcDias->Text().toString();

    // an update writes what changed and what the window computes
    QStringList columnas{QStringLiteral("Actualizacion"), QStringLiteral("Usuario"),      QStringLiteral("ChkComida"),
                         QStringLiteral("RangoDomLunes"), QStringLiteral("MinComida"),    QStringLiteral("TurnoCambia"),
                         QStringLiteral("RetardoTolerancia"), QStringLiteral("RetardoTolerancia2"), QStringLiteral("RetardoMayor"),
                         QStringLiteral("ToleranciaSegunda"), QStringLiteral("HorasPago"), QStringLiteral("HorasxDia"),
                         QStringLiteral("TipoTurno")};
    if (check(16)->Value() || m_text1[2]->isModificado()) columnas << QStringLiteral("Tolerancia");
    if (check(17)->Value() || m_text1[4]->isModificado()) columnas << QStringLiteral("TopeExtras");
    if (m_text1[0]->isModificado()) columnas << QStringLiteral("Nombre");
    if (m_text1[3]->isModificado()) columnas << QStringLiteral("ToleranciaComida");
    if (m_opcDias->isModificado()) columnas << QStringLiteral("OPCDIAS");
    const QList<QPair<int, QString>> marcas{{3, QStringLiteral("RetComida")},          {4, QStringLiteral("EntradaDomLunes")},
                                            {6, QStringLiteral("UltimaChecada")},      {7, QStringLiteral("RetardoAnticipado")},
                                            {11, QStringLiteral("RetardoAnticipado2")}, {18, QStringLiteral("EntradaNextDay")},
                                            {19, QStringLiteral("SalidaNextDay")}};
    for (const auto& [n, col] : marcas)
        if (check(n)->Modificado()) columnas << col;
    for (int r = 1; r <= 7; ++r)
        if (m_grid->CellModificado(r, 1) || m_grid->CellModificado(r, 2)) columnas << kDias[r - 1];

    if (!Turnos::grabarColumnas(t, Usuario().USER_ID, esUpdate != 2, columnas)) {
        cancel = true;
        return;
    }
    m_grid->setRow(1);
    tBitacora().Grabar(Usuario().USER_ID, 4, t.clave, 0, 0, 0, 0);
}

void VA_CATTUR::nBarra1_Baja(bool& cancel)
{
    QString motivo;
    if (Turnos::enUso(m_barra->Registro(), &motivo)) {
        kv::MsgBox(motivo, kv::vbExclamation);
        cancel = true;
    }
}

void VA_CATTUR::nBarra1_Imprimir()
{
    Turnos::reporte(kv::printer());
}

void VA_CATTUR::nCopiar_Click()
{
    qint16 turno = qint16(m_barra->Registro());
    bool cancel = false;
    UT_COPIARTURNO::Doit(turno, cancel, this);
    if (cancel) return;
    const int actual = m_barra->Registro();
    if (!Turnos::copiarHorario(turno, actual, Usuario().USER_ID)) {
        kv::MsgBox(QStringLiteral("No se encontró el turno %1.").arg(turno), kv::vbExclamation);
        return;
    }
    m_barra->InitData(actual);
}

void VA_CATTUR::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
