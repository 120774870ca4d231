// The pair of piece deflaters: full pieces go to the second thread one at a
// time, the piece after each is deflated here, and the two are written in
// their order.
#include "xlsx/piece_deflater_pair.h"

#include <utility>

namespace vantrel {

PieceDeflaterPair::PieceDeflaterPair(int alone_before_second)
    : alone_before_second_(alone_before_second), handed_(1), deflated_(1) {
    buffers_[0].resize(PieceDeflater::kMaxPiece);
}

PieceDeflaterPair::~PieceDeflaterPair() { handed_.close(); }

bool PieceDeflaterPair::put(size_t size, const Write& write) {
    const std::string_view piece(buffers_[next_].data(), size);
    // Only a full piece may have another after it to overlap with.
    full_in_a_row_ = size == PieceDeflater::kMaxPiece ? full_in_a_row_ + 1 : 0;
    if (!handed_one_ && !no_second_ && full_in_a_row_ > alone_before_second_) {
        if (!second_.started() &&
            !second_.start(worker_name::kSecondRowsDeflater, [this] { deflate_handed(); })) {
            no_second_ = true;
        } else if (handed_.push(std::string_view(piece))) {
            handed_one_ = true;
            next_ ^= 1;
            if (buffers_[next_].empty()) buffers_[next_].resize(PieceDeflater::kMaxPiece);
            return true;
        }
    }
    // Deflated here while the second deflates the piece before it; written
    // after that one. Both buffers are free again then.
    if (!own_) own_.emplace();
    const std::optional<std::string_view> own = own_->deflate(piece);
    return flush(write) && own && (own->empty() || write(*own));
}

bool PieceDeflaterPair::flush(const Write& write) {
    if (!handed_one_) return true;
    handed_one_ = false;
    // Nothing when the second ended without deflating it (it threw).
    std::optional<std::optional<std::string_view>> deflated = deflated_.pop();
    return deflated && *deflated && ((*deflated)->empty() || write(**deflated));
}

void PieceDeflaterPair::finish() {
    handed_.close();
    second_.join();
}

void PieceDeflaterPair::deflate_handed() {
    // Ended, by a return or a throw: the owner waits for nothing more and
    // hands nothing more over.
    CloseOnExit<std::optional<std::string_view>> close_deflated(deflated_);
    CloseOnExit<std::string_view> close_handed(handed_);
    std::optional<PieceDeflater> deflater;
    while (std::optional<std::string_view> piece = handed_.pop()) {
        fail_if_injected(worker_name::kSecondRowsDeflater);
        if (!deflater) deflater.emplace();
        std::optional<std::string_view> deflated = deflater->deflate(*piece);
        deflated_.push(std::move(deflated));
    }
}

}  // namespace vantrel
