import type { DiagnosticResult } from '../types';

// Windows refuses to list Wi-Fi while location access is off; the native
// side names that cause, and this button opens the settings page that lifts
// it. The shells hand exactly this URI, and no other settings page, to the system.
export const LOCATION_SETTINGS_URI = 'ms-settings:privacy-location';

const CAUSE = '位置情報のアクセス許可';

export function itemNeedsLocation(item: DiagnosticResult): boolean {
  return item.id === 'wifi' && item.evidence.some((e) => e.label === '原因' && e.value.includes(CAUSE));
}

export function scanNeedsLocation(message: string | undefined): boolean {
  return message !== undefined && message.includes(CAUSE);
}

export function LocationSettingsButton() {
  return (
    <button type="button" class="button secondary-button" onClick={() => window.location.assign(LOCATION_SETTINGS_URI)}>
      位置情報の設定を開く
    </button>
  );
}
