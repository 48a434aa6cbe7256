#pragma once
// A drawing surface for the metafile fuzz targets: it reads every point,
// advance and bitmap row it is handed, so the sanitizers see any value
// the players made from bytes outside their records.

#include "platform/drawing_surface.h"

#include <cmath>

namespace fuzz {

class ReadingSurface : public platform::DrawingSurface {
public:
    void drawPath(const platform::DrawPath& path, const platform::SurfaceBrush*, const platform::SurfacePen* pen,
                  bool) override {
        for (const platform::DrawPoint& p : path.points()) m_sum += p.x + p.y;
        if (pen) m_sum += pen->width;
    }
    double drawText(const platform::SurfaceText& text) override {
        for (char16_t c : text.text) m_sum += c;
        for (double a : text.advances) m_sum += a;
        return 10;
    }
    void drawBitmap(std::span<const unsigned char> rows, int width, int height, const RECT&,
                    const platform::DrawPoint[3]) override {
        const auto stride = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
        if (rows.size() < stride * static_cast<std::size_t>(height)) __builtin_trap();
        for (unsigned char b : rows) m_sum += b;
    }
    void setClip(std::span<const platform::DrawPath> clip) override { m_sum += static_cast<double>(clip.size()); }
    std::vector<unsigned char> rows24() const override { return {}; }
    double sum() const { return m_sum; }

private:
    double m_sum = 0;
};

}  // namespace fuzz
