#include "eminv/records/em_records.h"

namespace orvex::eminv {

void allocate_channel_tables(EMReceiverSet& receivers, EMStationData& station_data,
                             int32_t receiver_count, int32_t pair_count, int32_t max_channels) {
  // Always zero-filled: channels a control does not set must not keep an earlier
  // control's values, which would reach the inversion library.
  const auto channels = static_cast<std::size_t>(max_channels);
  receivers.Channels.assign(static_cast<std::size_t>(receiver_count) * channels * channel_values,
                            0.0f);
  receivers.ChannelReceivers = receiver_count;
  station_data.pairs = pair_count;
  station_data.channels = max_channels;
  station_data.values.assign(static_cast<std::size_t>(pair_count) * channels * station_data_values,
                             0.0f);
  receivers.AllocatedMaxChannels = max_channels;
  receivers.AllocatedPairCount = pair_count;
}

}  // namespace orvex::eminv
