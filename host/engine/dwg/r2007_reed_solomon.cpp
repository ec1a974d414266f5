#include "r2007_reed_solomon.h"

#include "bit_reader.h"

#include <algorithm>
#include <array>
#include <string>

namespace cadhost::engine::dwg {

namespace {

constexpr int kWordSize = 255;
constexpr int kMaxParity = 16;

// Arithmetic in GF(256) built on one primitive polynomial.
class Field {
public:
    explicit Field(unsigned polynomial)
    {
        unsigned x = 1;
        for (int i = 0; i < 255; ++i) {
            m_exp[i] = m_exp[i + 255] = static_cast<std::uint8_t>(x);
            m_log[x] = static_cast<std::uint8_t>(i);
            x <<= 1;
            if (x & 0x100)
                x ^= polynomial;
        }
        for (int r = 0; r < kMaxParity; ++r)
            for (int v = 0; v < 256; ++v)
                m_timesRoot[r][v] = mul(static_cast<std::uint8_t>(v), power(r + 1));
    }

    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        return (a == 0 || b == 0) ? 0 : m_exp[m_log[a] + m_log[b]];
    }
    std::uint8_t div(std::uint8_t a, std::uint8_t b) const { return a == 0 ? 0 : m_exp[m_log[a] + 255 - m_log[b]]; }
    // alpha raised to e (any non-negative e).
    std::uint8_t power(unsigned e) const { return m_exp[e % 255]; }
    unsigned log(std::uint8_t a) const { return m_log[a]; }

    // Value at alpha^root of the polynomial with coefficients p[0..n) (p[i]
    // for x^i), root from 1 to kMaxParity: the syndromes of a code word.
    std::uint8_t atRoot(const std::uint8_t* p, int n, int root) const
    {
        const std::array<std::uint8_t, 256>& times = m_timesRoot[root - 1];
        std::uint8_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = times[v] ^ p[i];
        return v;
    }

private:
    std::array<std::uint8_t, 510> m_exp{};
    std::array<std::uint8_t, 256> m_log{};
    // Products with each root, so that syndromes take one look-up a byte.
    std::array<std::array<std::uint8_t, 256>, kMaxParity> m_timesRoot{};
};

const Field& fieldOf(unsigned polynomial)
{
    static const Field system(kSystemPageCode.fieldPolynomial);
    static const Field data(kDataPageCode.fieldPolynomial);
    return polynomial == kSystemPageCode.fieldPolynomial ? system : data;
}

// Value at x of the polynomial with coefficients p[0..n) (p[i] for x^i).
std::uint8_t evaluate(const Field& f, const std::uint8_t* p, int n, std::uint8_t x)
{
    std::uint8_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = static_cast<std::uint8_t>(f.mul(v, x) ^ p[i]);
    return v;
}

// Corrects one code word in place, byte p being the coefficient of x^p; the
// roots of the code are alpha^1 .. alpha^parity. Returns the number of bytes
// corrected, or -1 when the word has more errors than the parity can mend.
int correctWord(const Field& f, std::uint8_t* word, int parity)
{
    std::array<std::uint8_t, kMaxParity> syndromes{};
    bool clean = true;
    for (int i = 0; i < parity; ++i) {
        syndromes[i] = f.atRoot(word, kWordSize, i + 1);
        clean = clean && syndromes[i] == 0;
    }
    if (clean)
        return 0;

    // Berlekamp-Massey: the shortest error locator that generates the syndromes.
    std::array<std::uint8_t, kMaxParity + 1> locator{1}, previous{1};
    int degree = 0;
    int shift = 1;
    std::uint8_t lastDiscrepancy = 1;
    for (int n = 0; n < parity; ++n) {
        std::uint8_t d = syndromes[n];
        for (int i = 1; i <= degree; ++i)
            d ^= f.mul(locator[i], syndromes[n - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        auto saved = locator;
        std::uint8_t scale = f.div(d, lastDiscrepancy);
        for (int i = 0; i + shift <= parity; ++i)
            locator[i + shift] ^= f.mul(scale, previous[i]);
        if (2 * degree <= n) {
            degree = n + 1 - degree;
            previous = saved;
            lastDiscrepancy = d;
            shift = 1;
        } else {
            ++shift;
        }
    }
    if (degree > parity / 2)
        return -1;

    // The error evaluator: syndromes times locator, cut at x^parity.
    std::array<std::uint8_t, kMaxParity> evaluator{};
    for (int i = 0; i < parity; ++i)
        for (int j = 0; j <= i && j <= degree; ++j)
            evaluator[i] ^= f.mul(locator[j], syndromes[i - j]);

    // Chien search for the error positions, Forney for their values.
    int found = 0;
    for (int p = 0; p < kWordSize; ++p) {
        std::uint8_t inverse = f.power(255 - p);
        if (evaluate(f, locator.data(), degree + 1, inverse) != 0)
            continue;
        std::uint8_t derivative = 0;
        for (int i = 1; i <= degree; i += 2)
            derivative ^= f.mul(locator[i], f.power(f.log(inverse) * (i - 1)));
        if (derivative == 0)
            return -1;
        word[p] ^= f.div(evaluate(f, evaluator.data(), parity, inverse), derivative);
        ++found;
    }
    return found == degree ? found : -1;
}

} // namespace

std::vector<std::uint8_t> decodeReedSolomon(const std::uint8_t* in, std::size_t words, const ReedSolomonCode& code,
                                            std::size_t* corrected)
{
    const Field& f = fieldOf(code.fieldPolynomial);
    const int k = code.dataBytes;
    const int parity = kWordSize - k;
    std::vector<std::uint8_t> out(words * std::size_t(k));
    std::array<std::uint8_t, kWordSize> word{};
    for (std::size_t w = 0; w < words; ++w) {
        for (int i = 0; i < kWordSize; ++i)
            word[i] = in[std::size_t(i) * words + w];
        int mended = correctWord(f, word.data(), parity);
        if (mended < 0)
            throw DecodeError("code word " + std::to_string(w + 1) + " of " + std::to_string(words) +
                              " has more damaged bytes than its parity can repair");
        if (corrected)
            *corrected += std::size_t(mended);
        std::copy(word.begin(), word.begin() + k, out.begin() + std::ptrdiff_t(w * k));
    }
    return out;
}

} // namespace cadhost::engine::dwg
