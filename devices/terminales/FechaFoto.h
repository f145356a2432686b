#pragma once
// The photo cards of the designed terminal screens: one card (photo, name, date and a
// greeting), a vertical list of cards that scrolls, and the scrolling container both the list
// and the screen designer's canvas sit in. Sizes are pixels (15 twips each).
#include <QFrame>
#include <QVector>

class QLabel;
class QScrollBar;

namespace kv::devices {

// A container whose bars move every control placed in it.
class LScroll : public QFrame {
    Q_OBJECT
public:
    explicit LScroll(QWidget* parent = nullptr);

    static constexpr int kAnchoBarra = 19; // 290 twips
    static constexpr int kMargenBarra = 20; // 300 twips

    int ScrollingHeight() const { return m_alto; }
    void setScrollingHeight(int v);
    int ScrollingWidth() const { return m_ancho; }
    void setScrollingWidth(int v) { m_ancho = v; } // takes effect at the next fit
    int vPosition() const { return m_v; }
    void setVPosition(int v);
    int hPosition() const { return m_h; }
    void setHPosition(int v);
    // 0 vertical bar only, 1 horizontal bar only, 2 both.
    int ScrollBars() const { return m_modo; }
    void setScrollBars(int modo);
    bool AlwaysVisible() const { return m_siempre; }
    void setAlwaysVisible(bool v) { m_siempre = v; }
    int SmallChange() const { return m_paso; }
    void setSmallChange(int v);
    void setBackColor(const QColor& c);

    QScrollBar* barraV() const { return m_barraV; }
    QScrollBar* barraH() const { return m_barraH; }
    // Shows the bars the content needs and sets their ranges.
    void ajustar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void acomodar();
    void desplazar(int dx, int dy);

    QScrollBar *m_barraV, *m_barraH;
    int m_alto = 0, m_ancho = 0, m_v = 0, m_h = 0, m_modo = 0, m_paso = 100;
    int m_ultimoV = 0, m_ultimoH = 0;
    bool m_siempre = false;
};

// One card.
class Foto : public QFrame {
    Q_OBJECT
public:
    explicit Foto(QWidget* parent = nullptr);

    QString CapNombre() const;
    void setCapNombre(const QString& v);
    QString CapPuesto() const { return m_puesto; }
    void setCapPuesto(const QString& v) { m_puesto = v; } // kept, not shown
    QString CapFechaNac() const;
    void setCapFechaNac(const QString& v);
    QString CapFoto() const { return m_foto; }
    // A path naming no existing file shows no picture.
    void setCapFoto(const QString& v);
    bool Parpadea() const { return m_parpadea; }
    void setParpadea(bool v);
    int Intervalo() const { return m_intervalo; }
    void setIntervalo(int v) { m_intervalo = v; }

    QLabel *imgFoto, *lblNombre, *lblFecha, *lblMensaje;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QFrame* m_linea;
    QString m_puesto, m_foto;
    bool m_parpadea = false;
    int m_intervalo = 0;
};

// The list of cards; card 0 is the hidden template, cards 1..rows are in use.
class FechaFoto : public QWidget {
    Q_OBJECT
public:
    explicit FechaFoto(QWidget* parent = nullptr);

    static constexpr int kAltoTarjeta = 80;

    void Add(long empleado, const QString& nombre, const QString& puesto, const QString& fecha, const QString& foto,
             bool parpadea);
    void Clear();
    int rows() const { return m_rows; }
    Foto* tarjeta(int i) const { return i >= 0 && i < m_tarjetas.size() ? m_tarjetas[i] : nullptr; }
    // Every card applies its greeting afresh and gets a one-second interval.
    void setIniciaBlink(bool v);
    void setScrollBars(int modo) { m_scroll->setScrollBars(modo); }
    LScroll* scroll() const { return m_scroll; }
    QWidget* marco() const { return m_marco; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    LScroll* m_scroll;
    QWidget* m_marco;
    QVector<Foto*> m_tarjetas;
    int m_rows = 0;
};

} // namespace kv::devices
